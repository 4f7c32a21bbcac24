// Taps from the input controller through the war's tap stack to real command items and the
// battlefield: two formations a side of the built tables, deployed by the tick engine.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/Formation.h"
#include "battle/FormationManager.h"
#include "battle/GameStrings.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerManager.h"
#include "battle/TickManager.h"
#include "battle/WarBase.h"
#include "battle/WarScene.h"
#include "battle/input/InputController.h"
#include "battle/input/WarInputController.h"
#include "core/MyRandom.h"
#include "support/ItemsBattle.h"
#include "support/RecordingCommandItemHooks.h"
#include "support/RecordingWarCameraCtrl.h"

namespace battle {

using core::WarPos;
namespace {

// The command notifications' keys.
using K = battle::GameStrings;

using data::TroopType;
using Entries = std::vector<std::vector<std::pair<std::string, int32_t>>>;

using testsupport::ItemsManagers;

class WarInputCommandItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::LoadItemsTables();
        testsupport::OpenItemsBattle(scene, camera, items, ticks, participants);

        // The war's loading order: the battlefield joins the stacks, then the war's tap stack is reset.
        scene.RegisterInputHandlers(input);
        war.Reset(input);
        PlayerInfos* me = players.CreateNewPlayer(PlayerManager::MyId, true, true);
        PlayerInfos* opponent = players.CreateNewPlayer(1, false, false);
        for (TroopType type : {TroopType::CMD_SWORDSMAN_1, TroopType::CMD_ARCHER_1})
            me->FDataList.Add(data::FormationWarData(type, me->FDataList.size, 0, 0));
        for (TroopType type : {TroopType::CMD_DWARF_1, TroopType::CMD_NERD_1})
            opponent->FDataList.Add(data::FormationWarData(type, opponent->FDataList.size, 0, 0));
        items.Reset();
        items.ApplyWarDatas(players, FormationManager::Instance(), &scene, &war, ticks);
        // Tick 1 deploys every formation.
        ASSERT_TRUE(testsupport::RunItemsTick(ticks));
    }
    void TearDown() override {
        testsupport::CloseItemsBattle(scene, items, ticks);
        war.Clear();
    }

    bool TapOn(WarPos cell) { return input.CallClickHandlers(scene.ConvertScenePosToScreenPos(cell)); }
    WarPos CommanderCell(int32_t itemId) { return items.GetPlayerItem(itemId)->Form()->WB()->CurWarPos(); }
    Entries Queue() {
        Entries out;
        for (const Notification& n : items.PendingNotifications()) out.push_back(n.Entries());
        return out;
    }

    testsupport::RecordingCommandItemHooks hooks;
    testsupport::RecordingWarCameraCtrl camera;
    InputController input;
    WarScene scene;
    WarInputController war;
    TickManager& ticks = TickManager::Instance();
    PlayerItemManager items;
    WarTickParticipants participants{ItemsManagers(items)};
    PlayerManager players;
};

TEST_F(WarInputCommandItemTest,
       InPlayTheSelectedItemTakesTheTapBeforeTheBattlefieldOutsideOnlyTheBattlefieldHears) {
    PlayerItem_Formation* first = items.GetPlayerItem(0);
    PlayerItem_Formation* second = items.GetPlayerItem(1);

    // Loading: a tap on a formation selects it, and a tap on the enemy orders nothing.
    EXPECT_TRUE(TapOn(CommanderCell(0)));
    EXPECT_EQ(items.CurSelectedPlayerForItem(), first);
    EXPECT_FALSE(TapOn(CommanderCell(101)));
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(items.CurSelectedPlayerForItem(), first);

    war.OnWarUpdate_Start();
    // Next to an enemy commander: the selected item attacks and lets go of its selection.
    EXPECT_TRUE(TapOn(CommanderCell(101) + WarPos(1, 1)));
    EXPECT_EQ(Queue(),
              (Entries{{{K::ITEM_KEY_ITEM_ID, 0}, {K::ITEM_KEY_ACTION_TYPE, 2}, {K::ITEM_KEY_ENEMY, 101}}}));
    EXPECT_EQ(items.CurSelectedPlayerForItem(), nullptr);
    EXPECT_EQ(war.ClickHandlerList().size, 0);

    // On the other formation: a move for the selected one; the battlefield never selects it.
    EXPECT_TRUE(TapOn(CommanderCell(0)));
    EXPECT_EQ(items.CurSelectedPlayerForItem(), first);
    const WarPos friendCell = CommanderCell(1);
    EXPECT_TRUE(TapOn(friendCell));
    EXPECT_EQ(Queue().back(),
              (std::vector<std::pair<std::string, int32_t>>{{K::ITEM_KEY_ITEM_ID, 0},
                                                            {K::ITEM_KEY_ACTION_TYPE, 1},
                                                            {K::ITEM_KEY_ROW, friendCell.Row},
                                                            {K::ITEM_KEY_COL, friendCell.Col}}));
    EXPECT_EQ(items.CurSelectedPlayerForItem(), nullptr);
    // With nothing selected the same tap reaches the battlefield.
    EXPECT_TRUE(TapOn(friendCell));
    EXPECT_EQ(items.CurSelectedPlayerForItem(), second);
    EXPECT_EQ(war.ClickHandlerList().size, 1);

    // Ending: the selected item hears no more taps.
    war.OnWarUpdate_End();
    const size_t queued = Queue().size();
    EXPECT_FALSE(TapOn(CommanderCell(100)));
    EXPECT_EQ(Queue().size(), queued);
    EXPECT_EQ(items.CurSelectedPlayerForItem(), second);
}

}  // namespace
}  // namespace battle
