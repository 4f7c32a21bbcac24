/*
 * Builds a small set of JSON tables in memory and writes them out as the files a data build reads.
 * The static helpers each make one row with fixed figures, and the constructor joins those rows
 * into tables whose names refer to one another: commanders to bullets, formations to commanders
 * and troops, bullets to particles. The tables are public, so a test can construct the content,
 * change one of them and then call Write, which stores whatever they hold at that moment. Tests
 * elsewhere rely on the row order and on the shape drawn here.
 */
#pragma once
// A complete, valid, very small set of content tables for the data build's tests: two troop
// kinds, the ten commanders the game needs and their formations, the bullets and particles they
// use, two AI records, one campaign level, two names and three random values. Tests break one thing in it
// and check what the build says.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/ContentValidator.h"

namespace tools::testing {

struct TinyContent {
    nlohmann::json troops, commanders, formations, bullets, formationAI, names, campaign, randomSeeds,
        particles;

    // A braced list whose items are all pairs starting with a string becomes a JSON object; other
    // lists become arrays. The literals in this struct depend on that rule.
    static nlohmann::json Troop(const char* type, const char* bullet, int bgSize) {
        return {{"type", type},           {"name", std::string(type) + " name"},
                {"hitpoints", 100},       {"attack", 10},
                {"blockChance", 100},     {"hitRate", 800},
                {"criticalChance", 50},   {"dodgeChance", 50},
                {"movementSpeed", 4},     {"hitSpeed", 5},
                {"attackRange", 1},       {"bulletRadius", 0},
                {"bulletType", bullet},   {"favorite", "SWORD"},
                {"formationPref", "4;5"}, {"color", "RED"},
                {"bgSize", bgSize}};
    }
    // Starts from a troop row and removes the three fields a commander row does not carry. The
    // bgSize of 1 passed to Troop is only a filler, replaced by 1.5 below.
    static nlohmann::json Commander(const char* type, const char* bullet) {
        nlohmann::json c = Troop(type, bullet, 1);
        for (const char* key : {"favorite", "formationPref", "color"}) c.erase(key);
        c["moneyType"] = 0;
        c["bgSize"] = 1.5;
        return c;
    }
    // Two sub-formations of two slots each around the commander; every shape the same.
    static nlohmann::json Formation(const char* commander, const char* troop) {
        // Seven rows of seven, with the commander at row 3, column 3. Sub-formation 1 takes the
        // slots above and left of it, sub-formation 2 those right and below. Two times two slots
        // gives the totalStrength of 4, so the drawing and the figures must change together.
        nlohmann::json shape = {".......", ".......", "...1...", "..1C2..", "...2...", ".......", "......."};
        nlohmann::json shapes = nlohmann::json::array();
        for (int f = 0; f < 8; ++f) shapes.push_back(shape);
        return {{"commander", commander}, {"troop", troop},     {"commanderWeight", 3},
                {"totalStrength", 4},     {"subFormations", 2}, {"shapes", shapes}};
    }
    // Two prefixes times seven endings give fourteen marks, such as L_Enemy_LR and M_Kill, all set
    // to 5.
    static nlohmann::json Marks(const char* type) {
        nlohmann::json r = {{"Type", type}};
        for (const char* pre : {"L_", "M_"})
            for (const char* col :
                 {"Enemy_LR", "Enemy_Melee", "Kill", "Ori_Front", "Ori_Top", "Ori_Back", "Ori_Down"})
                r[std::string(pre) + col] = 5;
        return r;
    }
    static nlohmann::json Particle(const char* type) {
        return {{"type", type},
                {"infos",
                 {{"autoDestroy", 1},
                  {"animType", type},
                  {"animInv", 0.1},
                  {"isAnimLoop", 0},
                  {"action", "NONE"}}}};
    }

    TinyContent() {
        troops = {Troop("SWORD", "NORMAL_SINGLE", 1), Troop("LONG_BOW", "NORMAL_SINGLE_ARROW_T_BOW", 2)};
        troops[1]["attackRange"] = 6;
        commanders = {Commander("CMD_GLADIATOR_1", "NORMAL_SINGLE"),
                      Commander("CMD_ARCHER_1", "NORMAL_SINGLE_ARROW_T_BOW")};
        formations = {Formation("CMD_GLADIATOR_1", "SWORD"), Formation("CMD_ARCHER_1", "LONG_BOW")};
        // The commanders the game fields by itself: a new player's army and the tutorial opponent.
        for (const char* kind : {"CMD_SWORDSMAN_1", "CMD_DWARF_1", "CMD_DEFENDER_1", "CMD_HEAVY_WEAPON_1",
                                 "CMD_NERD_1", "CMD_NIJASU_1", "CMD_WITCH_1", "CMD_YATOU_1"}) {
            // Each commander gets its formation in the same step, which keeps the two lists
            // paired: two above and eight here make ten of each.
            commanders.push_back(Commander(kind, "NORMAL_SINGLE"));
            formations.push_back(Formation(kind, "SWORD"));
        }
        // The arrow's flyEffect names a particle that is added below, so renaming one means
        // renaming the other. The arrow stays second, because the dump test reads it at index 1.
        bullets = {{{"type", "NORMAL_SINGLE"},
                    {"attack", "NORMAL_SINGLE"},
                    {"hSpeed", 1},
                    {"flyEffect", "NONE"},
                    {"hitEffect", "NONE"},
                    {"hitEffectLive", 0.5},
                    {"flyEffectScaleX", 1},
                    {"flyEffectScaleY", 1}},
                   {{"type", "NORMAL_SINGLE_ARROW_T_BOW"},
                    {"attack", "SINGLE_GRID"},
                    {"hSpeed", 3},
                    {"flyEffect", "BULLET_ARROW_T_BOW"},
                    {"hitEffect", "NONE"},
                    {"hitEffectLive", 0.5},
                    {"flyEffectScaleX", 0.5},
                    {"flyEffectScaleY", 1.5}}};
        formationAI = {Marks("SINGLE_0"), Marks("SINGLE_4")};
        // The second name takes several bytes per character in UTF-8, so the string handling is
        // tried on more than ASCII.
        names = {"Ada", "小明"};
        // One level with CMD entries of three numbered fields each: "0" to "2" are SWORD, 0, 4 and
        // "3" to "5" are LONG_BOW, 1, 0. Another entry would need CMD 3 and the keys "6" to "8".
        campaign = {{{"CMD", 2}, {"0", "SWORD"}, {"1", 0}, {"2", 4}, {"3", "LONG_BOW"}, {"4", 1}, {"5", 0}}};
        randomSeeds = {{"method", "three fixed values"}, {"values", {10, 700, 499}}};
        particles = {Particle("UNIT_BG"), Particle("UNIT_BG_B"), Particle("BULLET_ARROW_T_BOW")};
        // The effects the battle shows by itself.
        for (const char* kind : ContentValidator::BATTLE_EFFECTS) particles.push_back(Particle(kind));
    }

    // Writes dir/tables/*.json.
    void Write(const std::filesystem::path& dir) const {
        // An existing folder is no error and each stream truncates its file, so a test can call
        // Write again after changing a table.
        std::filesystem::create_directories(dir / "tables");
        auto put = [&](const char* name, const nlohmann::json& json) {
            std::ofstream(dir / "tables" / name) << json.dump(1);
        };
        put("troops.json", troops);
        put("commanders.json", commanders);
        put("formations.json", formations);
        put("bullets.json", bullets);
        put("formation_ai.json", formationAI);
        put("names.json", names);
        put("campaign.json", campaign);
        put("random_seeds.json", randomSeeds);
        put("particles.json", particles);
    }
};

}  // namespace tools::testing
