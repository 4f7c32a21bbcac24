#pragma once
// A real battle for the side and group AI tests: the built troop, commander, formation, bullet,
// shape-mark and random tables, a grid, command items for two armies and the tick engine with the
// war's tick participants, whose AI step runs the war's two side-AI slots. The decision stream is seeded per
// test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/FormationAIDataManager.h"
#include "ai/GlobalAI.h"
#include "ai/GroupAI.h"
#include "ai/WarGlobalAIs.h"
#include "battle/Formation.h"
#include "battle/FormationManager.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerManager.h"
#include "battle/TickManager.h"
#include "battle/WarBase.h"
#include "battle/WarScene.h"
#include "battle/war/IWarSideAIs.h"
#include "battle/war/WarTickParticipants.h"
#include "core/MyRandom.h"
#include "platform/EngineRandom.h"
#include "support/ItemsBattle.h"
#include "support/RecordingWarCameraCtrl.h"

namespace aitest {

using battle::Formation;
using core::FSMEvent;
using core::FSMState;
using core::WarPos;
using core::WarRect;
using data::TroopType;

using Entries = std::vector<std::pair<std::string, int32_t>>;

// The war's two side-AI slots, counting every update in which a side AI took a value of the
// battle sequence (it never may).
class CountingSideAIs final : public battle::IWarSideAIs {
public:
    explicit CountingSideAIs(ai::WarGlobalAIs& ais) : ais(ais) {}
    void CreateGlobalAI(bool isPlayer) override { ais.CreateGlobalAI(isPlayer); }
    bool HasGlobalAI(bool isPlayer) const override { return ais.HasGlobalAI(isPlayer); }
    void UpdateGlobalAI(int32_t tick) override {
        const int32_t before = core::MyRandom::Index();
        ais.UpdateGlobalAI(tick);
        if (core::MyRandom::Index() != before) ++battleDrawsByAI;
    }
    void ReleaseGlobalAIs() override { ais.ReleaseGlobalAIs(); }

    int32_t battleDrawsByAI = 0;

private:
    ai::WarGlobalAIs& ais;
};

class AIBattleTest : public ::testing::Test {
protected:
    static constexpr uint64_t DECISION_SEED = 4242;

    void SetUp() override {
        testsupport::LoadItemsTables();
        ai::FormationAIDataManager::Instance().LoadData();
        platform::EngineRandom::SeedAll(DECISION_SEED);
        OpenBattle();
    }
    void TearDown() override { CloseBattle(); }

    void OpenBattle() {
        testsupport::OpenItemsBattle(scene, camera, items, ticks, participants);
        countingAIs.battleDrawsByAI = 0;
    }
    void CloseBattle() {
        ais.ReleaseGlobalAIs();
        testsupport::CloseItemsBattle(scene, items, ticks);
    }
    // A second battle in the same test, from the same start of the battle table.
    void ReopenBattle() {
        CloseBattle();
        players = std::make_unique<battle::PlayerManager>();
        OpenBattle();
    }

    // Both armies get command items; tick 1 deploys them.
    void Start(const std::vector<TroopType>& mine, const std::vector<TroopType>& theirs) {
        me = players->CreateNewPlayer(battle::PlayerManager::MyId, true, true);
        opponent = players->CreateNewPlayer(1, false, false);
        for (TroopType type : mine) me->FDataList.Add(data::FormationWarData(type, me->FDataList.size, 0, 0));
        for (TroopType type : theirs)
            opponent->FDataList.Add(data::FormationWarData(type, opponent->FDataList.size, 0, 0));
        items.Reset();
        items.ApplyWarDatas(*players, battle::FormationManager::Instance(), &scene, nullptr, ticks);
        RunTick();
    }
    // Swordsmen, longbowmen and crossbowmen on each side: items 0..2 and 100..102.
    void StartThreeOnThree() {
        const std::vector<TroopType> army{TroopType::CMD_SWORDSMAN_1, TroopType::CMD_ARCHER_1,
                                          TroopType::CMD_DWARF_1};
        Start(army, army);
    }

    // The next tick to its end; `framesHook` runs before every routine advance (a frame).
    template <typename Hook>
    void RunTick(Hook&& framesHook) {
        ASSERT_TRUE(testsupport::RunItemsTick(ticks, framesHook));
    }
    void RunTick() {
        RunTick([] {});
    }

    battle::PlayerItem_Formation* Item(int32_t itemId) { return items.GetPlayerItem(itemId); }
    Formation* Form(int32_t itemId) { return Item(itemId)->Form(); }

    // A side AI for the given side, outside the slots, on the war's managers.
    std::unique_ptr<ai::GlobalAI> MakeSide(bool isPlayer) {
        return std::make_unique<ai::GlobalAI>(isPlayer, items, battle::FormationManager::Instance(), ticks);
    }

    // The aggregates the AI reads, set by hand: the origin (through the commander's cell, which
    // must stay on the grid) and the claimed rectangle. The troops stay where they are, so a
    // test that places formations runs no tick afterwards.
    void Place(Formation* formation, core::WarPos origin, core::WarRect rect) {
        battle::WarBase* wb = formation->WB();
        const core::WarPos cell = origin + formation->curWBLocalPos;
        scene.MoveAttackableItemStep(wb, wb->CurPos.Row, wb->CurPos.Col, cell.Row, cell.Col);
        wb->CurPos = wb->stepPos = cell;
        formation->CurActiveFPosRect = rect;
    }
    static core::WarRect Cell(int32_t row, int32_t col) { return core::WarRect(row, col, row, col); }

    std::vector<Entries> Queue() const {
        std::vector<Entries> out;
        for (const battle::Notification& n : items.PendingNotifications()) out.push_back(n.Entries());
        return out;
    }
    void ClearQueue() {
        battle::NotificationList dropped;
        items.TakeItemNotificationsByTick(dropped);
    }

    testsupport::RecordingWarCameraCtrl camera;
    battle::WarScene scene;
    battle::TickManager& ticks = battle::TickManager::Instance();
    battle::PlayerItemManager items;
    ai::WarGlobalAIs ais{items, battle::FormationManager::Instance(), ticks};
    CountingSideAIs countingAIs{ais};
    battle::WarTickParticipants participants{testsupport::ItemsManagers(items, &countingAIs)};
    std::unique_ptr<battle::PlayerManager> players = std::make_unique<battle::PlayerManager>();
    battle::PlayerInfos* me = nullptr;
    battle::PlayerInfos* opponent = nullptr;
};

}  // namespace aitest
