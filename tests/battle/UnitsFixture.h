#pragma once
// A small battlefield for troop, commander and formation tests: hand-made troop, commander,
// formation and bullet tables, an empty grid made current, the tick engine at a chosen tick, the
// recording presentation hooks, and a random table whose draws a test can queue or count.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/BulletsManager.h"
#include "battle/Formation.h"
#include "battle/FormationManager.h"
#include "battle/PlayerInfos.h"
#include "battle/SubFormation.h"
#include "battle/TickManager.h"
#include "battle/Troop.h"
#include "battle/WarBase.h"
#include "battle/WarScene.h"
#include "battle/WarUnitContext.h"
#include "core/MyCoroutineManager.h"
#include "core/MyRandom.h"
#include "data/FormationData.h"
#include "data/FormationManager.h"
#include "data/FormationWarData.h"
#include "data/SourceRecord.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "platform/EngineRandom.h"
#include "support/RecordingBattleHooks.h"

namespace unitsfixture {

using battle::Formation;
using battle::Troop;
using battle::WarBase;
using core::WarPos;
using core::WarRect;
using data::TroopType;

// The attribute keys of a troop or commander row, with a plain melee fighter's values.
inline nlohmann::json AttrRow(nlohmann::json overrides = nlohmann::json::object()) {
    nlohmann::json row = {{"hitpoints", 100},
                          {"attack", 10},
                          {"blockChance", 0},
                          {"hitRate", 1000},
                          {"criticalChance", 0},
                          {"dodgeChance", 0},
                          {"movementSpeed", 4},
                          {"hitSpeed", 5},
                          {"attackRange", 1},
                          {"bulletRadius", 0},
                          {"bulletType", "NORMAL_SINGLE"}};
    for (auto& [key, value] : overrides.items()) row[key] = value;
    return row;
}

inline data::TroopData MakeTroop(TroopType type, nlohmann::json overrides = nlohmann::json::object()) {
    nlohmann::json row = AttrRow(std::move(overrides));
    row["name"] = "TROOP";
    row["favorite"] = "";
    row["formationPref"] = "0;4";
    row["color"] = "RED";
    row["bgSize"] = 1;
    return data::TroopData(type, data::SourceRecord(row, "troops.json", "test"));
}

inline data::WarBaseData MakeCommander(TroopType type, nlohmann::json overrides = nlohmann::json::object()) {
    nlohmann::json row = AttrRow(std::move(overrides));
    row["name"] = "COMMANDER";
    row["moneyType"] = 0;
    if (!row.contains("bgSize")) row["bgSize"] = 1.5;
    return data::WarBaseData(type, data::SourceRecord(row, "commanders.json", "test"));
}

// A shape drawn as seven rows of seven cells: '.' empty, 'C' the commander, '1'..'9' a slot of
// that sub-formation. Slots are ordered nearest the commander first by the conversion.
using Picture = std::array<const char*, 7>;

inline data::FormationData MakeFormation(TroopType wbType, TroopType unitType,
                                         const std::array<Picture, 8>& shapes, int32_t wbWeightTenths = 3) {
    int32_t total = 0;
    int32_t subCount = 0;
    for (const char* row : shapes[0])
        for (const char* c = row; *c; ++c)
            if (*c >= '1' && *c <= '9') {
                ++total;
                subCount = std::max(subCount, *c - '0');
            }
    std::vector<std::vector<int32_t>> datas{{data::EnumValue(unitType), wbWeightTenths, total, subCount}};
    for (const Picture& picture : shapes)
        for (const char* row : picture) {
            std::vector<int32_t> cells;
            for (const char* c = row; *c; ++c)
                cells.push_back(*c == '.' ? 0 : *c == 'C' ? 1 : 100 + (*c - '0'));
            datas.push_back(cells);
        }
    platform::RandomStream random(11);
    return data::FormationData(wbType, datas, random, "formations.json: test");
}

inline std::array<Picture, 8> SameShape(const Picture& picture) {
    std::array<Picture, 8> shapes;
    shapes.fill(picture);
    return shapes;
}

// A random table 0, 1, 2, ..., 999: every draw is countable from the index.
inline std::vector<int32_t> CountingSeeds() {
    std::vector<int32_t> seeds(1000);
    for (int32_t i = 0; i < 1000; ++i) seeds[static_cast<size_t>(i)] = i;
    return seeds;
}

class UnitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseCountingSeeds();
        scene = std::make_unique<battle::WarScene>();
        scene->InitScenePosInfos();
        scene->SetActive();
        auto& ticks = battle::TickManager::Instance();
        ticks.Clear();
        ticks.Reset();
        player.PlayerId = 0;
        player.IsPlayer = true;
        player.IsControlled = true;
        opponent.PlayerId = 1;
        opponent.IsPlayer = false;
        battle::FormationManager::Instance().Reset();
    }

    void TearDown() override {
        battle::FormationManager::Instance().Clear();
        battle::BulletsManager::Instance().Clear();
        scene->Clear();
        scene->Unactive();
        core::MyCoroutineManager::Reset();
        battle::WarUnitContext::Install(nullptr);
    }

    // Loads the tables. Call once per test after adjusting them.
    void LoadTables(const std::vector<data::TroopData>& troops,
                    const std::vector<data::WarBaseData>& commanders,
                    const std::vector<data::FormationData>& formations) {
        data::TroopsManager::Instance().LoadDatas(data::TroopsManager::WriteRecords(troops));
        data::WarBaseManager::Instance().LoadDatas(data::WarBaseManager::WriteRecords(commanders));
        data::FormationManager::Instance().LoadDatas(data::FormationManager::WriteRecords(formations));
        std::vector<battle::BulletData> bullets;
        for (auto type : {data::BulletType::NORMAL_SINGLE, data::BulletType::NORMAL_SINGLE_ARROW_T_BOW}) {
            battle::BulletData bullet;
            bullet.MType = type;
            bullet.HSpeed = type == data::BulletType::NORMAL_SINGLE ? 1 : 2;
            bullets.push_back(bullet);
        }
        auto& bulletsManager = battle::BulletsManager::Instance();
        bulletsManager.LoadDatas(battle::BulletsManager::WriteRecords(bullets));
        bulletsManager.Reset();
        bulletsManager.ApplyWarDatas(battle::TickManager::Instance(), scene.get());
    }

    // The tick engine's current tick becomes `tick`; the tick start's own draw is given back.
    void SetTick(int32_t tick) {
        int32_t index = core::MyRandom::Index();
        battle::TickManager::Instance().TryToProcessTick_OnWarUpdating(tick);
        core::MyCoroutineManager::Reset();
        core::MyRandom::ResetIndex(index);
    }

    void UseCountingSeeds() {
        seeds = CountingSeeds();
        core::MyRandom::SetSeeds(seeds);
        core::MyRandom::ResetIndex(0);
    }

    // The next draws give exactly these values (then the table wraps to a 0).
    static void QueueDraws(std::initializer_list<int32_t> values) {
        std::vector<int32_t> table{0};
        table.insert(table.end(), values.begin(), values.end());
        core::MyRandom::SetSeeds(table);
        core::MyRandom::ResetIndex(0);
    }

    // Draws taken since `startIndex` on the counting table (no wrap expected).
    static int32_t DrawsSince(int32_t startIndex) { return core::MyRandom::Index() - startIndex; }

    Formation* Deploy(TroopType wbType, core::WarPos startPos, bool isPlayerSide, int32_t shape = 0,
                      int32_t level = 0) {
        data::FormationWarData warData(wbType, 0, level, shape);
        return battle::FormationManager::Instance().CreateFormation(warData, startPos, isPlayerSide ? 0 : 2,
                                                                    isPlayerSide ? player : opponent);
    }

    static std::vector<Troop*> LiveTroops(const Formation& formation) {
        std::vector<Troop*> troops;
        for (auto* sub : formation.subFormations)
            for (Troop* troop : sub->troopArray)
                if (troop) troops.push_back(troop);
        return troops;
    }

    testsupport::RecordingBattleHooks hooks;
    std::unique_ptr<battle::WarScene> scene;
    battle::PlayerInfos player;
    battle::PlayerInfos opponent;
    std::vector<int32_t> seeds;
};

}  // namespace unitsfixture
