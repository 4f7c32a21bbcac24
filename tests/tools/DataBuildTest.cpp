// The data build end to end on a tiny content set: it builds, it is reproducible, and each kind
// of broken source is refused with a message naming the file, the record and the rule, with
// nothing written.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>

#include "core/DataError.h"
#include "data/TroopsManager.h"
#include "platform/ResourceManifest.h"
#include "platform/Resources.h"
#include "tools/DataBuild.h"
#include "tools/DataDump.h"
#include "tools/TempDir.h"
#include "tools/TinyContent.h"

namespace tools {
namespace {

using testing::TempDir;
using testing::TinyContent;

// Joins the messages one per line. The tests use it both as the text shown on failure and as the
// text to search for a message, so it is meant for a build that has already run.
std::string AllErrors(const DataBuild& build) {
    std::string all;
    for (const auto& e : build.Errors()) all += e + "\n";
    return all;
}

// Follows the unbroken content from source tables to files on disk. The refusal cases below start
// from this same content, so if this test fails, their results say little.
TEST(DataBuild, TinyContentBuildsEveryFileAndWritesThem) {
    TempDir dir;
    TinyContent().Write(dir.Path() / "content");
    DataBuild build(dir.Path() / "content");
    // Stops here on failure, since WriteTo throws after a failed build and would hide the
    // messages.
    ASSERT_TRUE(build.Run()) << AllErrors(build);
    EXPECT_EQ(build.Files().size(), kDataFiles.size());
    build.WriteTo(dir.Path() / "Resources");
    for (const auto& info : kDataFiles) {
        // Each table becomes DB/<name>.bytes under the root passed to WriteTo.
        auto file = dir.Path() / "Resources" / "DB" / (std::string(info.name) + ".bytes");
        // Must hold before the size is read: file_size throws for a missing file.
        ASSERT_TRUE(std::filesystem::exists(file)) << file;
        EXPECT_GT(std::filesystem::file_size(file), 0u) << file;
    }
    // No temporary file is left beside the tables.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "Resources" / "DB"))
        EXPECT_EQ(entry.path().extension(), ".bytes") << entry.path();
}

// Tied slots are ordered by a shuffle: the build fixes its seed, so equal content gives equal
// bytes, while another seed would order the ties differently.
TEST(DataBuild, TwoBuildsOfTheSameContentGiveTheSameBytes) {
    TempDir dir;
    TinyContent content;
    // The strength and the single sub-formation must agree with the ring below, which has 3 + 2 +
    // 3 = 8 cells marked 1 around the commander's C. A total that does not match the shapes is
    // refused.
    content.formations[0]["totalStrength"] = 8;
    content.formations[0]["subFormations"] = 1;
    nlohmann::json ring = {".......", ".......", "..111..", "..1C1..", "..111..", ".......", "......."};
    // The ring replaces every shape of this formation, so ties occur in all of them.
    for (auto& shape : content.formations[0]["shapes"]) shape = ring;
    content.Write(dir.Path() / "content");
    // Builds from the same files on disk with the given seed and returns the bytes of the F table.
    // The content is written once, before any call, so the seed is the only thing that differs
    // between calls.
    auto formations = [&](uint64_t seed) {
        DataBuild build(dir.Path() / "content", seed);
        EXPECT_TRUE(build.Run()) << AllErrors(build);
        for (const auto& file : build.Files())
            if (file.kind == DataFileKind::F) return file.bytes;
        // Reached only when the build made no F table.
        return std::vector<uint8_t>{};
    };
    auto first = formations(DataBuild::FORMATION_SHUFFLE_SEED);
    // Without this check, two empty results would compare equal and the test would pass with
    // nothing built.
    ASSERT_FALSE(first.empty());
    // The lambda makes a new DataBuild on each call, so this compares two separate builds and not
    // one result with itself.
    EXPECT_EQ(formations(DataBuild::FORMATION_SHUFFLE_SEED), first);
    bool anotherOrder = false;
    // A single other seed could land on the same order by chance, so up to four are tried, and the
    // loop ends at the first that differs.
    for (uint64_t seed = 1; seed <= 4 && !anotherOrder; ++seed) anotherOrder = formations(seed) != first;
    EXPECT_TRUE(anotherOrder) << "the ring's tied slots never moved: the test shows nothing";
}

// One way to break the content and the message it must cause. `what` also becomes the test's name,
// with everything but letters and digits turned into underscores, so two cases must not differ in
// punctuation alone: gtest refuses duplicate names.
struct BadCase {
    const char* what;
    std::function<void(TinyContent&)> breakIt;
    std::vector<std::string> expected;  // file, record, rule: every piece must be in one message
};

// gtest finds this overload by argument lookup and prints the case by its label; without it the
// struct would be shown as raw bytes.
void PrintTo(const BadCase& bad, std::ostream* os) {
    *os << bad.what;
}

// Returns a reference into the JSON, so a case can overwrite one row of a shape in place. Both
// indices count from 0. An index past the end does not fail: the non-const operator[] of the JSON
// library grows the array with nulls.
nlohmann::json& Row(nlohmann::json& shapes, int shape, int row) {
    return shapes[shape][row];
}

// Each case edits a fresh copy of the tiny content, so cases don't affect one another. Record
// numbers count from 0, and the key in parentheses is the one after the edit: changing troop 1 to
// CMD_HARP_1 is reported as "record 1 (CMD_HARP_1)", and setting a campaign's CMD to 1 as "record
// 0 (1)". A piece must match the message's text exactly, so rewording a message in the build means
// changing the pieces here. An edit may cause further messages too; only one has to hold all the
// pieces.
const BadCase kBadCases[] = {
    {"unknown key",
     [](TinyContent& c) { c.troops[0]["hitpoint"] = 5; },
     {"troops.json", "record 0 (SWORD)", "hitpoint", "unknown key"}},
    {"unknown key in nested infos",
     [](TinyContent& c) { c.particles[2]["infos"]["animInterval"] = 1; },
     {"particles.json", "record 2 (BULLET_ARROW_T_BOW)", "animInterval", "unknown key"}},
    {"unknown enumeration name",
     [](TinyContent& c) { c.troops[1]["color"] = "MAUVE"; },
     {"troops.json", "record 1 (LONG_BOW)", "color", "MAUVE"}},
    {"troop record naming a commander",
     [](TinyContent& c) { c.troops[1]["type"] = "CMD_HARP_1"; },
     {"troops.json", "record 1 (CMD_HARP_1)", "troop kind"}},
    {"byte field outside 0..255",
     [](TinyContent& c) { c.formationAI[1]["M_Kill"] = 256; },
     {"formation_ai.json", "record 1 (SINGLE_4)", "M_Kill", "256"}},
    {"negative byte field",
     [](TinyContent& c) { c.formationAI[0]["L_Ori_Top"] = -1; },
     {"formation_ai.json", "record 0 (SINGLE_0)", "-1"}},
    {"duplicate troop key",
     [](TinyContent& c) { c.troops[1]["type"] = "SWORD"; },
     {"troops.json", "record 1 (SWORD)", "already the key of record 0"}},
    {"duplicate bullet key",
     [](TinyContent& c) { c.bullets[1]["type"] = "NORMAL_SINGLE"; },
     {"bullets.json", "record 1 (NORMAL_SINGLE)", "already the key of record 0"}},
    {"duplicate formation",
     [](TinyContent& c) { c.formations[1]["commander"] = "CMD_GLADIATOR_1"; },
     {"formations.json", "record 1 (CMD_GLADIATOR_1)", "already the key of record 0"}},
    {"shape with a sub-formation short of slots",
     [](TinyContent& c) { Row(c.formations[0]["shapes"], 3, 4) = "......."; },
     {"formations.json", "record 0 (CMD_GLADIATOR_1)", "shape 3"}},
    {"shape without a commander",
     [](TinyContent& c) { Row(c.formations[1]["shapes"], 6, 3) = "..1.2.."; },
     {"formations.json", "record 1 (CMD_ARCHER_1)", "shapes[6]", "shape 6", "commander"}},
    {"shape with two commanders",
     [](TinyContent& c) { Row(c.formations[0]["shapes"], 0, 0) = "C......"; },
     {"formations.json", "record 0 (CMD_GLADIATOR_1)", "shape 0", "commander"}},
    {"totals that do not add up",
     [](TinyContent& c) { c.formations[0]["totalStrength"] = 5; },
     {"formations.json", "record 0 (CMD_GLADIATOR_1)", "totalStrength", "5"}},
    {"sub-formation number beyond the count",
     [](TinyContent& c) { Row(c.formations[0]["shapes"], 2, 0) = "3......"; },
     {"formations.json", "record 0 (CMD_GLADIATOR_1)", "shapes[2][0] column 0", "sub-formation 3"}},
    {"bad shape character",
     [](TinyContent& c) { Row(c.formations[1]["shapes"], 5, 6) = "..x...."; },
     {"formations.json", "record 1 (CMD_ARCHER_1)", "shapes[5][6]", "'x'"}},
    {"short shape row",
     [](TinyContent& c) { Row(c.formations[1]["shapes"], 1, 1) = "......"; },
     {"formations.json", "record 1 (CMD_ARCHER_1)", "shapes[1][1]", "7 characters"}},
    {"seven shapes",
     [](TinyContent& c) { c.formations[0]["shapes"].erase(7); },
     {"formations.json", "record 0 (CMD_GLADIATOR_1)", "shapes", "exactly 8"}},
    {"commander weight beyond the whole",
     [](TinyContent& c) { c.formations[0]["commanderWeight"] = 13; },
     {"formations.json", "record 0 (CMD_GLADIATOR_1)", "commanderWeight", "0..12"}},
    {"formation preference outside 0..7",
     [](TinyContent& c) { c.troops[0]["formationPref"] = "4;8"; },
     {"troops.json", "record 0 (SWORD)", "formationPref", "8"}},
    {"commander without a formation",
     [](TinyContent& c) { c.formations.erase(1); },
     {"commanders.json", "record 1 (CMD_ARCHER_1)", "formations.json", "every commander leads a formation"}},
    {"formation leading a troop without a record",
     [](TinyContent& c) { c.formations[1]["troop"] = "DAGGER"; },
     {"formations.json", "record 1 (CMD_ARCHER_1)", "troop", "DAGGER", "troops.json"}},
    {"formation of an unknown commander",
     [](TinyContent& c) { c.formations[1]["commander"] = "CMD_HARP_1"; },
     {"formations.json", "record 1 (CMD_HARP_1)", "commanders.json"}},
    {"campaign slot no formation leads",
     [](TinyContent& c) { c.campaign[0]["3"] = "DAGGER"; },
     {"campaign.json", "record 0 (2)", "\"3\"", "no formation", "DAGGER"}},
    {"campaign level index beyond 8",
     [](TinyContent& c) { c.campaign[0]["1"] = 9; },
     {"campaign.json", "record 0 (2)", "\"1\"", "0..8"}},
    {"campaign shape beyond 7",
     [](TinyContent& c) { c.campaign[0]["5"] = 8; },
     {"campaign.json", "record 0 (2)", "\"5\"", "0..7"}},
    {"campaign slot beyond the count",
     [](TinyContent& c) { c.campaign[0]["CMD"] = 1; },
     {"campaign.json", "record 0 (1)", "\"3\"", "beyond"}},
    {"campaign of ten formations",
     [](TinyContent& c) { c.campaign[0]["CMD"] = 10; },
     {"campaign.json", "record 0 (10)", "CMD", "1..9"}},
    {"campaign without levels",
     [](TinyContent& c) { c.campaign = nlohmann::json::array(); },
     {"campaign.json", "at least one"}},
    {"no names", [](TinyContent& c) { c.names = nlohmann::json::array(); }, {"names.json", "at least one"}},
    {"name too long",
     [](TinyContent& c) { c.names[1] = "abcdefghijklmnopqrstu"; },
     {"names.json", "name 1", "21 characters", "1..20"}},
    {"empty name", [](TinyContent& c) { c.names[0] = ""; }, {"names.json", "name 0", "1..20"}},
    {"random value beyond 999",
     [](TinyContent& c) { c.randomSeeds["values"][1] = 1000; },
     {"random_seeds.json", "values[1]", "0..999"}},
    {"no random values",
     [](TinyContent& c) { c.randomSeeds["values"] = nlohmann::json::array(); },
     {"random_seeds.json", "values", "non-empty"}},
    {"bullet kind without a record",
     [](TinyContent& c) { c.commanders[1]["bulletType"] = "NORMAL_SINGLE_HARP"; },
     {"commanders.json", "record 1 (CMD_ARCHER_1)", "NORMAL_SINGLE_HARP", "bullets.json"}},
    {"bullet effect without a particle record",
     [](TinyContent& c) { c.bullets[0]["hitEffect"] = "BULLET_BOOM_ROCK"; },
     {"bullets.json", "record 0 (NORMAL_SINGLE)", "hitEffect", "particles.json"}},
    {"base disc without a particle record",
     [](TinyContent& c) { c.particles.erase(1); },
     {"troops.json", "record 1 (LONG_BOW)", "bgSize", "UNIT_BG_B"}},
    {"bullet speed 0",
     [](TinyContent& c) { c.bullets[1]["hSpeed"] = 0; },
     {"bullets.json", "record 1 (NORMAL_SINGLE_ARROW_T_BOW)", "hSpeed", "1..255"}},
    {"movement speed beyond 8",
     [](TinyContent& c) { c.commanders[0]["movementSpeed"] = 9; },
     {"commanders.json", "record 0 (CMD_GLADIATOR_1)", "movementSpeed", "2 (fastest) to 8"}},
    {"five favourite targets",
     [](TinyContent& c) { c.troops[0]["favorite"] = "SWORD;LONG_BOW;SWORD;SWORD;SWORD"; },
     {"troops.json", "record 0 (SWORD)", "favorite", "at most 4"}},
    {"favourite target without a troop record",
     [](TinyContent& c) { c.troops[0]["favorite"] = "SWORD;CATAPULT"; },
     {"troops.json", "record 0 (SWORD)", "CATAPULT", "troops.json"}},
    {"money type 2",
     [](TinyContent& c) { c.commanders[1]["moneyType"] = 2; },
     {"commanders.json", "record 1 (CMD_ARCHER_1)", "moneyType"}},
    {"no tutorial opponent",
     [](TinyContent& c) {
         // The commander and its formation go together. Removing one alone would break a different
         // rule, as other cases here show: a commander must lead a formation, and a formation must
         // name a known commander. Both must be the last records of their tables.
         c.commanders.erase(c.commanders.size() - 1);
         c.formations.erase(c.formations.size() - 1);
     },
     {"commanders.json", "'CMD_YATOU_1' has no record", "tutorial"}},
    {"a default army commander missing",
     [](TinyContent& c) {
         // Again a commander is removed with its formation, so that only the default army's need
         // for it is broken. Index 2 must be the same commander in both tables.
         c.commanders.erase(2);
         c.formations.erase(2);
     },
     {"commanders.json", "'CMD_SWORDSMAN_1' has no record", "army"}},
    {"an effect the battle shows without a record",
     [](TinyContent& c) { c.particles.erase(c.particles.begin() + 12); },
     {"particles.json", "'LEVEL_3' has no record"}},
    {"missing AI column",
     [](TinyContent& c) { c.formationAI[0].erase("M_Ori_Back"); },
     {"formation_ai.json", "record 0 (SINGLE_0)", "M_Ori_Back", "missing"}},
    {"missing particle setting",
     [](TinyContent& c) { c.particles[1]["infos"].erase("animInv"); },
     {"particles.json", "record 1 (UNIT_BG_B)", "infos.animInv", "missing"}},
    {"missing key",
     [](TinyContent& c) { c.bullets[1].erase("hitEffectLive"); },
     {"bullets.json", "record 1 (NORMAL_SINGLE_ARROW_T_BOW)", "hitEffectLive", "missing"}},
    {"unknown particle action",
     [](TinyContent& c) { c.particles[0]["infos"]["action"] = "SPIN"; },
     {"particles.json", "record 0 (UNIT_BG)", "SPIN"}},
    {"table that is not an array",
     [](TinyContent& c) {
         // The inner pair makes this a JSON object with one key, not an array of records, so the
         // table is valid JSON of the wrong form.
         c.bullets = {{"type", "NORMAL_SINGLE"}};
     },
     {"bullets.json", "array"}},
};

// Holds no state; it exists to give the cases their own suite name and parameter type.
class DataBuildRefuses : public ::testing::TestWithParam<BadCase> {};

// Runs once per case and checks three things: the build fails, one message holds all the expected
// pieces, and nothing can be written afterwards.
TEST_P(DataBuildRefuses, NamingFileRecordAndRuleAndWritesNothing) {
    const BadCase& bad = GetParam();
    TempDir dir;
    TinyContent content;
    // The edit must come before Write, because the build reads the files and not this object.
    bad.breakIt(content);
    content.Write(dir.Path() / "content");
    DataBuild build(dir.Path() / "content");
    ASSERT_FALSE(build.Run()) << bad.what << ": the build accepted it";
    bool found = false;
    for (const auto& error : build.Errors()) {
        bool all = true;
        // All pieces must be in the same message. A file named in one and the rule in another
        // don't count, since a reader could not tell which record broke which rule.
        for (const auto& piece : bad.expected) all = all && error.find(piece) != std::string::npos;
        found = found || all;
    }
    EXPECT_TRUE(found) << bad.what << ": no message names all of the expected pieces; got:\n"
                       << AllErrors(build);
    // Calling WriteTo after a failed Run is an error in itself, not a silent no-op.
    EXPECT_THROW(build.WriteTo(dir.Path() / "Resources"), core::DataError);
    // Even the output directory must be absent, so the refusal has to come before any directory is
    // made.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "Resources"));
}

// Makes one test per case, named after its label so that a failure or a filter can point at it.
INSTANTIATE_TEST_SUITE_P(EachRule, DataBuildRefuses, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                             std::string name;
                             // gtest allows only letters, digits and underscores in a name: "byte
                             // field outside 0..255" becomes "byte_field_outside_0__255". The cast
                             // is needed because isalnum is undefined for negative char values.
                             for (char c : std::string(info.param.what))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(DataBuild, BadJsonNamesTheFile) {
    TempDir dir;
    TinyContent().Write(dir.Path() / "content");
    // Replaces a good table with one broken by a comma before the closing bracket. The stream is a
    // temporary, so it is flushed and closed at the end of this statement, before the build reads
    // the file.
    std::ofstream(dir.Path() / "content" / "tables" / "bullets.json") << "[{\"type\": \"NORMAL_SINGLE\",]";
    DataBuild build(dir.Path() / "content");
    ASSERT_FALSE(build.Run());
    EXPECT_NE(AllErrors(build).find("bullets.json: not valid JSON"), std::string::npos) << AllErrors(build);
    // Tables naming bullets are not blamed for the unreadable one.
    EXPECT_EQ(build.Errors().size(), 1u) << AllErrors(build);
}

TEST(DataBuild, MissingTableNamesTheFile) {
    TempDir dir;
    TinyContent().Write(dir.Path() / "content");
    // Removed after Write, so the rest of the content is complete and only the absent table can be
    // at fault.
    std::filesystem::remove(dir.Path() / "content" / "tables" / "names.json");
    DataBuild build(dir.Path() / "content");
    ASSERT_FALSE(build.Run());
    EXPECT_NE(AllErrors(build).find("names.json: cannot be read"), std::string::npos) << AllErrors(build);
}

// Builds twice into the same root, the second time from broken content, and compares a table that
// the second build would have changed had it been written.
TEST(DataBuild, AFailedBuildLeavesThePreviousFilesAlone) {
    TempDir dir;
    TinyContent good;
    good.Write(dir.Path() / "content");
    DataBuild first(dir.Path() / "content");
    ASSERT_TRUE(first.Run()) << AllErrors(first);
    first.WriteTo(dir.Path() / "Resources");
    // Taken as bytes now, because the comparison at the end needs the state from before the second
    // build.
    auto before = ReadWholeFile(dir.Path() / "Resources" / "DB" / "TI.bytes");

    TinyContent bad = good;
    bad.troops[0]["attack"] = 99;       // a change that would alter TI ...
    // Random values must lie in 0..999, so -4 fails the build in a different table from the one
    // compared.
    bad.randomSeeds["values"][0] = -4;  // ... in a build that fails elsewhere
    // Overwrites the first content in place; both builds read the same directory.
    bad.Write(dir.Path() / "content");
    DataBuild second(dir.Path() / "content");
    ASSERT_FALSE(second.Run());
    EXPECT_THROW(second.WriteTo(dir.Path() / "Resources"), core::DataError);
    // With attack changed to 99, a partial write of the tables that were fine would show here as
    // different bytes.
    EXPECT_EQ(ReadWholeFile(dir.Path() / "Resources" / "DB" / "TI.bytes"), before);
}

// The build records every table's SHA-256 in the resource root's manifest; the loader then
// refuses a table changed afterwards, even one whose bytes still parse, naming the file.
TEST(DataBuild, TheManifestPinsEveryTableAndTheLoaderRefusesAChangedOne) {
    const std::string abc = "abc";
    // The well-known SHA-256 test value for "abc". The manifest checks below use the same hash
    // function on both sides, so they alone could not show that it computes real SHA-256.
    EXPECT_EQ(platform::Sha256Hex({reinterpret_cast<const uint8_t*>(abc.data()), abc.size()}),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    TempDir dir;
    TinyContent().Write(dir.Path() / "content");
    DataBuild build(dir.Path() / "content");
    ASSERT_TRUE(build.Run()) << AllErrors(build);
    const auto root = dir.Path() / "Resources";
    build.WriteTo(root);
    const auto manifest = platform::ResourceManifest::Read(root);
    for (const auto& info : kDataFiles) {
        const std::string path = "DB/" + std::string(info.name) + ".bytes";
        // A null pointer means the manifest does not list the path, so it must be ruled out before
        // the hash is read through it.
        const std::string* expected = manifest.Expected(path);
        ASSERT_NE(expected, nullptr) << path;
        // Hashes the file as it lies on disk, so this also shows that the bytes written are the
        // bytes recorded.
        EXPECT_EQ(*expected, platform::Sha256Hex(ReadWholeFile(root / path))) << path;
    }

    platform::Resources& resources = platform::Resources::Instance();
    // The resource root and the troops are shared by the whole test process, so the old root is
    // kept to be put back at the end.
    const auto previousRoot = resources.Root();
    resources.SetRoot(root);
    EXPECT_NO_THROW(data::TroopsManager::Instance().LoadDatas());

    // One flipped bit in the last troop's last field: the reader alone takes it.
    std::vector<uint8_t> troops = ReadWholeFile(root / "DB" / "TI.bytes");
    troops.back() ^= 0x80;
    // This overload takes the bytes directly and accepts them, which shows that parsing does not
    // notice the change. The refusal below must therefore come from the manifest's hash.
    ASSERT_NO_THROW(data::TroopsManager::Instance().LoadDatas(troops, "flipped"));
    // Written straight to the file, around the build, so the manifest keeps the old hash. Binary
    // mode keeps the bytes as they are on platforms that translate line ends.
    std::ofstream(root / "DB" / "TI.bytes", std::ios::binary)
        .write(reinterpret_cast<const char*>(troops.data()), static_cast<std::streamsize>(troops.size()));
    try {
        data::TroopsManager::Instance().LoadDatas();
        // Reached only if no exception came; without it a loader that accepts the changed table
        // would pass unnoticed.
        ADD_FAILURE() << "a changed table was loaded";
    } catch (const std::runtime_error& e) {
        // The message must give the full path under the current root, not just the table's name.
        EXPECT_NE(std::string(e.what()).find((root / "DB" / "TI.bytes").string()), std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("changed after the data build"), std::string::npos) << e.what();
    }
    // A file the manifest does not list is not checked; another build puts the table right.
    EXPECT_TRUE(resources.LoadBytes("DB/Unlisted") == std::nullopt);
    // The build still holds its bytes, so writing again restores the table without another Run.
    build.WriteTo(root);
    resources.SetRoot(root);
    EXPECT_NO_THROW(data::TroopsManager::Instance().LoadDatas());
    resources.SetRoot(previousRoot);
    // Restoring the root does not replace troops already in memory, so they are loaded again;
    // otherwise later tests would see the tiny content's troops.
    data::TroopsManager::Instance().LoadDatas();
}

}  // namespace
}  // namespace tools
