/*
 * Drives the command items of both sides over a real grid with real formations and checks what
 * they queue, apply and signal. A command goes from an item method or a tap into the pending
 * notifications and reaches its formation when the next tick runs. Tests therefore give orders,
 * look at the queue, run a tick and look at the formation. Formations are made in the first tick,
 * so a test calls a start helper and then RunTick before it uses Form. The tick engine, formation
 * manager, random stream and event bus are shared by all tests, so SetUp and TearDown bracket each
 * battle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "battle/Formation.h"
#include "battle/FormationManager.h"
#include "battle/GameStrings.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerManager.h"
#include "battle/SubFormation.h"
#include "battle/TickManager.h"
#include "battle/Troop.h"
#include "battle/WarBase.h"
#include "battle/WarJudge.h"
#include "battle/WarScene.h"
#include "battle/WarUtils.h"
#include "core/ClientEventManager.h"
#include "core/MyRandom.h"
#include "support/ItemsBattle.h"
#include "support/RecordingCommandItemHooks.h"
#include "support/RecordingWarCameraCtrl.h"

namespace battle {

using core::WarPos;
namespace {

// The command notifications' keys.
using K = battle::GameStrings;

using battle::WarTutorialStep;
using data::TroopType;

using testsupport::ItemsManagers;

// The battle input controller's tap stack: newest handler first, the battlefield's last.
class TapStack final : public IWarClickHandlers {
public:
    // A handler that is already on the stack keeps its place and is not added again, so a single
    // unregister takes it off.
    void RegisterClickHandler(const InputHandler& handler) override {
        for (const auto& h : handlers)
            if (h == handler) return;
        handlers.push_back(handler);
    }
    void UnregisterClickHandler(const InputHandler& handler) override {
        for (auto it = handlers.begin(); it != handlers.end(); ++it)
            if (*it == handler) {
                // Erasing invalidates the iterator, so the method has to return at once; a handler
                // that was never registered falls out of the loop without effect.
                handlers.erase(it);
                return;
            }
    }
    bool Tap(WarScene& scene, platform::Vec3 screenPos) {
        // The walk goes over a copy because a handler can change the stack while it runs: an order
        // given by a tap ends the selection, and that unregisters the very handler being called.
        const auto walk = handlers;
        for (auto it = walk.rbegin(); it != walk.rend(); ++it)
            if ((*it)(screenPos)) return true;
        // Reached only when no handler consumed the tap, which is how a tap with nothing selected
        // gets to select a formation.
        return scene.ProcessClick(screenPos);
    }
    std::vector<InputHandler> handlers;
};

// Every selection event on the game's bus, as "+id" (selected) and "-id" (unselected).
class SelectionLog {
public:
    SelectionLog() {
        auto& bus = core::ClientEventManager::Instance();
        bus.Register(core::ClientEvent::CE_FORM_ITEM_SELECTED,
                     core::ClientEventCallback(this, &SelectionLog::OnSelected));
        bus.Register(core::ClientEvent::CE_FORM_ITEM_UNSELECTED,
                     core::ClientEventCallback(this, &SelectionLog::OnUnselected));
    }
    // The bus is a singleton and outlives this log, while its callbacks point at this object, so
    // both have to come off here. They are named again by the same object and method that were
    // registered.
    ~SelectionLog() {
        auto& bus = core::ClientEventManager::Instance();
        bus.Unregister(core::ClientEvent::CE_FORM_ITEM_SELECTED,
                       core::ClientEventCallback(this, &SelectionLog::OnSelected));
        bus.Unregister(core::ClientEvent::CE_FORM_ITEM_UNSELECTED,
                       core::ClientEventCallback(this, &SelectionLog::OnUnselected));
    }
    std::vector<std::string> entries;

private:
    void OnSelected(core::EventArg arg) { entries.push_back("+" + Id(arg)); }
    void OnUnselected(core::EventArg arg) { entries.push_back("-" + Id(arg)); }
    // A payload that is not a command item is logged as "?", so it shows up in the compared
    // entries instead of being dereferenced as null.
    static std::string Id(core::EventArg arg) {
        auto* item = arg.As<PlayerItem_Formation>();
        return item ? std::to_string(item->ItemId()) : "?";
    }
};

// Two sides of real formations on a real grid, driven tick by tick through the tick engine.
class PlayerItemTest : public ::testing::Test {
protected:
    // Opens the battle without any players; each test makes its own sides and then applies them to
    // the items.
    void SetUp() override {
        testsupport::LoadItemsTables();
        testsupport::OpenItemsBattle(scene, camera, items, ticks, participants);
    }
    void TearDown() override { testsupport::CloseItemsBattle(scene, items, ticks); }

    // The slot of each formation is the list's size before the Add, so the types given get the
    // slots 0, 1, 2 and so on in their order. The opponent's player id 1 is what puts its item ids
    // at 100 and above.
    void MakePlayers(const std::vector<TroopType>& mine, const std::vector<TroopType>& theirs) {
        me = players.CreateNewPlayer(PlayerManager::MyId, true, true);
        opponent = players.CreateNewPlayer(1, false, false);
        for (TroopType type : mine) me->FDataList.Add(data::FormationWarData(type, me->FDataList.size, 0, 0));
        for (TroopType type : theirs)
            opponent->FDataList.Add(data::FormationWarData(type, opponent->FDataList.size, 0, 0));
    }
    // Items are made from the player records that exist at this moment, so all players and their
    // formations have to be added before this call.
    void ApplyWarDatas() {
        items.Reset();
        items.ApplyWarDatas(players, FormationManager::Instance(), &scene, &taps, ticks);
    }
    void Start(const std::vector<TroopType>& mine, const std::vector<TroopType>& theirs) {
        MakePlayers(mine, theirs);
        ApplyWarDatas();
    }
    // Yields the item ids used by the tests below: 0 (swordsman) and 1 (archer) for the player,
    // 100 (dwarf) and 101 (nerd) for the opponent.
    void StartTwoOnTwo() {
        Start({TroopType::CMD_SWORDSMAN_1, TroopType::CMD_ARCHER_1},
              {TroopType::CMD_DWARF_1, TroopType::CMD_NERD_1});
    }
    // Runs the next tick to its end through the tick engine's five steps.
    void RunTick() { ASSERT_TRUE(testsupport::RunItemsTick(ticks)); }
    void RunTicks(int32_t count) {
        for (int32_t i = 0; i < count; ++i) RunTick();
    }
    PlayerItem_Formation* Item(int32_t itemId) { return items.GetPlayerItem(itemId); }
    // Null until the item has been deployed in the first tick, so CommanderCell and anything else
    // that follows this pointer needs a RunTick first.
    Formation* Form(int32_t itemId) { return Item(itemId)->Form(); }
    WarPos CommanderCell(int32_t itemId) { return Form(itemId)->WB()->CurWarPos(); }
    // Taps are given in screen coordinates, so a test names a cell and leaves the conversion to
    // the scene.
    platform::Vec3 ScreenOf(WarPos cell) { return scene.ConvertScenePosToScreenPos(cell); }
    // Copies the pending commands into plain vectors, so that a single EXPECT_EQ compares the
    // commands, their keys and values, and the order of both.
    std::vector<std::vector<std::pair<std::string, int32_t>>> Queue() {
        std::vector<std::vector<std::pair<std::string, int32_t>>> out;
        for (const Notification& n : items.PendingNotifications()) out.push_back(n.Entries());
        return out;
    }

    // Declared first, so it is made before the battle's objects and destroyed after them.
    testsupport::RecordingCommandItemHooks hooks;
    testsupport::RecordingWarCameraCtrl camera;
    WarScene scene;
    TickManager& ticks = TickManager::Instance();
    PlayerItemManager items;
    // Built from items, so it has to stay declared below it.
    WarTickParticipants participants{ItemsManagers(items)};
    PlayerManager players;
    TapStack taps;
    // Both records belong to players and are null until MakePlayers has run.
    PlayerInfos* me = nullptr;
    PlayerInfos* opponent = nullptr;
};

using Entries = std::vector<std::vector<std::pair<std::string, int32_t>>>;

TEST_F(PlayerItemTest, ItemsAreMadeForTheFirstRecordOfEachSideWithIdsByPlayer) {
    // Nine formations a side take the slots 0 to 8, which gives the ids 0 to 8 and 100 to 108. The
    // item list holds the player's nine first, so the opponent's begin at position 9.
    std::vector<TroopType> nine(9, TroopType::CMD_SWORDSMAN_1);
    MakePlayers(nine, nine);
    // A second record on the player's side fields nothing: only the first of each side counts.
    players.CreateNewPlayer(5, true, false)
        ->FDataList.Add(data::FormationWarData(TroopType::CMD_NERD_1, 0, 0, 0));
    ApplyWarDatas();
    ASSERT_EQ(items.PlayerItemList().size, 18);
    for (int32_t i = 0; i < 9; ++i) {
        EXPECT_EQ(items.PlayerItemList()[i]->ItemId(), i);
        EXPECT_EQ(items.PlayerItemList()[9 + i]->ItemId(), 100 + i);
        EXPECT_EQ(items.GetPlayerItem(1, i)->SlotIndex(), i);
        EXPECT_FALSE(items.GetPlayerItem(1, i)->IsPlayer());
    }
    EXPECT_EQ(PlayerItemManager::CalItemId(1, 3), 103);
    // Id 9 is the first one past the player's items. GetPlayerItem throws for an unknown id, while
    // FindPlayerItem answers null, so callers that are unsure of an id need the latter.
    EXPECT_THROW(items.GetPlayerItem(9), std::out_of_range);
    EXPECT_EQ(items.FindPlayerItem(500), nullptr);
    // Before the first tick an item only waits: it is ready but has no formation yet.
    EXPECT_EQ(Item(0)->State(), core::FSMState::ITEM_READY);
    EXPECT_EQ(Item(0)->Form(), nullptr);
    EXPECT_EQ(items.GetAllPlayerItemCopyList().size, 18);
}

TEST_F(PlayerItemTest, EveryItemDeploysInTickOneAtItsSlotsCellLastItemFirst) {
    StartTwoOnTwo();
    // The items' tick work is called directly instead of through RunTick, so no other participant
    // can draw random numbers and the index moves by the deployments' draws alone.
    const int32_t before = core::MyRandom::Index();
    items.UpdatePlayerItems_OnTick(1);
    const int32_t deploymentDraws = core::MyRandom::Index() - before;

    auto& formations = FormationManager::Instance();
    ASSERT_EQ(formations.formationsList.size, 4);
    // The item list holds 0, 1, 100, 101, and this is that list walked backwards. The order
    // matters beyond the list itself: all formations draw from one random stream, so another order
    // would hand each of them different numbers.
    const int32_t expectedOrder[] = {101, 100, 1, 0};
    for (int32_t i = 0; i < 4; ++i) {
        PlayerItem_Formation* item = Item(expectedOrder[i]);
        EXPECT_TRUE(item->IsDeployed());
        EXPECT_EQ(formations.formationsList[i], item->Form()) << "creation " << i;
        EXPECT_EQ(items.GetPlayerItem(item->Form()), item);
        EXPECT_EQ(item->Form()->IsPlayer(), item->IsPlayer());
        EXPECT_EQ(item->Form()->curOrientation, item->IsPlayer() ? 0 : 2);
        EXPECT_EQ(item->Form()->expectedTargetPos,
                  WarScene::GetDefaultFormationOriginPos(item->IsPlayer(), item->SlotIndex(), 0));
    }
    EXPECT_EQ(formations.PlayerActivedFormationCount(), 2);
    EXPECT_EQ(formations.OpponentActivedFormationCount(), 2);

    // Each deployment draws what its formation alone draws, and nothing else draws in between.
    int32_t separateDraws = 0;
    for (int32_t itemId : expectedOrder) {
        // Makes the same formation again on an empty scene of its own, where no earlier deployment
        // takes up cells, and adds up how far the random index moves each time.
        WarScene alone;
        alone.InitScenePosInfos();
        alone.SetActive();
        formations.Reset();
        const int32_t start = core::MyRandom::Index();
        PlayerItem_Formation* item = Item(itemId);
        formations.CreateFormation(
            item->FormWarData(),
            WarScene::GetDefaultFormationOriginPos(item->IsPlayer(), item->SlotIndex(), 0),
            item->IsPlayer() ? 0 : 2, item->Infos());
        separateDraws += core::MyRandom::Index() - start;
        // The formation is ended before the scene it stands on is cleared.
        formations.Clear();
        alone.Clear();
        // The temporary scene had made itself the active one and is destroyed at the end of this
        // pass, so the fixture's scene has to become active again.
        scene.SetActive();
    }
    // If nothing were drawn at all, the comparison of the two sums would hold as 0 == 0 and prove
    // nothing.
    EXPECT_GT(separateDraws, 0);
    EXPECT_EQ(deploymentDraws, separateDraws);
}

TEST_F(PlayerItemTest, CommandsAreQueuedOnlyWhileTheyCanApplyAndTakeEffectNextTickInOrder) {
    StartTwoOnTwo();
    Item(0)->MoveToPos(WarPos(5, 5));
    EXPECT_TRUE(Queue().empty());  // not deployed yet
    RunTick();

    // Of the seven calls that follow, three reach the queue: the move, shape 3 and the attack on
    // 101. Shapes 8 and -1 do not exist, and neither a friend nor null is a target.
    Item(0)->MoveToPos(WarPos(5, 40));
    Item(0)->ChangeFormation(8);
    Item(0)->ChangeFormation(-1);
    Item(0)->ATK(Item(1));  // a friend
    Item(0)->ATK(nullptr);
    Item(0)->ChangeFormation(3);
    Item(0)->ATK(Item(101));
    // A command starts with the item id and the action type, and the type decides which keys
    // follow: 1 is a move with row and column, 0 a shape with its index, 2 an attack with the
    // enemy's item id.
    EXPECT_EQ(Queue(),
              (Entries{{{K::ITEM_KEY_ITEM_ID, 0},
                        {K::ITEM_KEY_ACTION_TYPE, 1},
                        {K::ITEM_KEY_ROW, 5},
                        {K::ITEM_KEY_COL, 40}},
                       {{K::ITEM_KEY_ITEM_ID, 0}, {K::ITEM_KEY_ACTION_TYPE, 0}, {K::ITEM_KEY_INDEX, 3}},
                       {{K::ITEM_KEY_ITEM_ID, 0}, {K::ITEM_KEY_ACTION_TYPE, 2}, {K::ITEM_KEY_ENEMY, 101}}}));
    // The shape is still the old one, since a queued command changes nothing until a tick applies
    // it.
    EXPECT_EQ(Form(0)->CurFormationIndex(), 0);
    EXPECT_TRUE(hooks.formParticles.calls.empty());  // only a selected item shows the shape effect

    RunTick();
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(Form(0)->CurFormationIndex(), 3);
    EXPECT_EQ(Form(0)->expectedTargetEnemy, Form(101));

    // The later of two orders in one tick wins: a move after the attack drops it.
    Item(0)->ATK(Item(100));
    Item(0)->MoveToPos(WarPos(20, 30));
    RunTick();
    EXPECT_EQ(Form(0)->expectedTargetEnemy, nullptr);
    EXPECT_EQ(Form(0)->expectedTargetPos, WarPos(20, 30));
}

TEST_F(PlayerItemTest, BrokenCraftedAndStaleNotificationsAreDroppedAndTheTickGoesOn) {
    StartTwoOnTwo();
    RunTick();
    // Kept so that a dropped move that got through after all would show as a changed target.
    const WarPos start = Form(0)->expectedTargetPos;
    // Each entry differs from a well-formed command in one point, so each rejection is tested by
    // itself. They are handed to NotifyItemInfos directly, past the checks that MoveToPos,
    // ChangeFormation and ATK make.
    const std::vector<Notification> dropped = {
        Notification{{K::ITEM_KEY_ACTION_TYPE, 1}, {K::ITEM_KEY_ROW, 3}, {K::ITEM_KEY_COL, 3}},  // no item
        Notification{{K::ITEM_KEY_ITEM_ID, 0}, {K::ITEM_KEY_ROW, 3}, {K::ITEM_KEY_COL, 3}},      // no type
        Notification{{K::ITEM_KEY_ITEM_ID, 42},
                     {K::ITEM_KEY_ACTION_TYPE, 1},
                     {K::ITEM_KEY_ROW, 3},
                     {K::ITEM_KEY_COL, 3}},  // no such item
        Notification{{K::ITEM_KEY_ITEM_ID, 0},
                     {K::ITEM_KEY_ACTION_TYPE, 1},
                     {K::ITEM_KEY_ROW, 3}},                                    // move without a column
        Notification{{K::ITEM_KEY_ITEM_ID, 0}, {K::ITEM_KEY_ACTION_TYPE, 0}},  // shape without an index
        Notification{
            {K::ITEM_KEY_ITEM_ID, 0}, {K::ITEM_KEY_ACTION_TYPE, 0}, {K::ITEM_KEY_INDEX, 9}},  // no such shape
        Notification{{K::ITEM_KEY_ITEM_ID, 0}, {K::ITEM_KEY_ACTION_TYPE, 2}},  // attack without a target
        Notification{{K::ITEM_KEY_ITEM_ID, 0},
                     {K::ITEM_KEY_ACTION_TYPE, 2},
                     {K::ITEM_KEY_ENEMY, 1}},  // attack on a friend
        Notification{{K::ITEM_KEY_ITEM_ID, 0},
                     {K::ITEM_KEY_ACTION_TYPE, 2},
                     {K::ITEM_KEY_ENEMY, 555}},  // attack on nothing
        Notification{{K::ITEM_KEY_ITEM_ID, 0},
                     {K::ITEM_KEY_ACTION_TYPE, 7},
                     {K::ITEM_KEY_ROW, 3},
                     {K::ITEM_KEY_COL, 3}},  // unknown command
    };
    for (const Notification& n : dropped) items.NotifyItemInfos(n);
    // A good command comes after all the broken ones and has to take effect in the same tick,
    // which shows that a dropped command does not stop those queued behind it.
    items.NotifyItemInfos(Notification{
        {K::ITEM_KEY_ITEM_ID, 1}, {K::ITEM_KEY_ACTION_TYPE, 1}, {K::ITEM_KEY_ROW, 4}, {K::ITEM_KEY_COL, 44}});
    RunTick();
    EXPECT_EQ(Form(0)->expectedTargetPos, start);
    EXPECT_EQ(Form(0)->expectedTargetEnemy, nullptr);
    EXPECT_EQ(Form(0)->CurFormationIndex(), 0);
    EXPECT_EQ(Form(1)->expectedTargetPos, WarPos(4, 44));
    // Null has to be accepted as a list; returning normally is the whole check, so no expectation
    // follows.
    items.ProcessItems(nullptr);

    // An enemy that ended since the order was given is no longer attacked, nor attackable.
    items.NotifyItemInfos(
        Notification{{K::ITEM_KEY_ITEM_ID, 0}, {K::ITEM_KEY_ACTION_TYPE, 2}, {K::ITEM_KEY_ENEMY, 100}});
    // The target ends after the order was queued but before it is applied, so the check made when
    // an order is given is not enough and has to be repeated in the tick.
    Form(100)->Dismiss();
    RunTick();
    EXPECT_EQ(Form(0)->expectedTargetEnemy, nullptr);
    Item(0)->ATK(Item(100));
    EXPECT_TRUE(Queue().empty());
    // And a formation that ended takes no orders of its own.
    Form(1)->Dismiss();
    Item(1)->MoveToPos(WarPos(4, 4));
    Item(1)->ChangeFormation(2);
    EXPECT_TRUE(Queue().empty());
}

TEST_F(PlayerItemTest, SelectionSwitchesUnselectingFirstAndJoinsTheTapStackWhileSelected) {
    SelectionLog log;
    StartTwoOnTwo();
    RunTick();
    items.OnSelectedPlayerFormationItem(Item(0));
    // Selecting the selected item again is a no-op: no second event is fired and no second tap
    // handler is added.
    items.OnSelectedPlayerFormationItem(Item(0));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"+0"}));
    EXPECT_TRUE(Item(0)->IsSelected());
    EXPECT_TRUE(Form(0)->IsControlled());
    ASSERT_EQ(taps.handlers.size(), 1u);

    items.OnSelectedPlayerFormationItem(Item(1));
    // "-0" has to come before "+1", so that a listener never sees two items selected at once.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"+0", "-0", "+1"}));
    EXPECT_FALSE(Form(0)->IsControlled());
    EXPECT_EQ(items.CurSelectedPlayerForItem(), Item(1));
    // Still one handler: the old item left the stack when the new one joined it.
    EXPECT_EQ(taps.handlers.size(), 1u);

    items.OnUnselectedPlayerFormationItem(Item(0));  // not the selection: nothing
    EXPECT_EQ(log.entries.size(), 3u);
    items.UnSelectCurPlayerForItem();
    // The second call finds nothing selected and must not fire another event.
    items.UnSelectCurPlayerForItem();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"+0", "-0", "+1", "-1"}));
    EXPECT_EQ(items.CurSelectedPlayerForItem(), nullptr);
    EXPECT_TRUE(taps.handlers.empty());
}

TEST_F(PlayerItemTest, AChosenShapeOrAnEndedFormationEndsTheSelection) {
    SelectionLog log;
    StartTwoOnTwo();
    RunTick();
    auto& bus = core::ClientEventManager::Instance();
    items.OnSelectedPlayerFormationItem(Item(1));
    // The selected item hears this event itself. Before FireEvent returns it has queued the shape,
    // shown the particle effect, hidden the screen's hint and ended its selection, which is why
    // the checks below need no tick.
    bus.FireEvent(core::ClientEvent::CE_FORMATION_INDEX_CHOSEN, 5);
    EXPECT_EQ(Queue(),
              (Entries{{{K::ITEM_KEY_ITEM_ID, 1}, {K::ITEM_KEY_ACTION_TYPE, 0}, {K::ITEM_KEY_INDEX, 5}}}));
    ASSERT_EQ(hooks.formParticles.calls.size(), 1u);
    const WarPos cell = Form(1)->CurPos();
    EXPECT_EQ(hooks.formParticles.calls[0].formIndex, 5);
    EXPECT_EQ(hooks.formParticles.calls[0].worldPos,
              scene.ConvertScenePosToWorldPos(cell.Row, cell.Col, WarUtils::FORM_PARTICLE_POS_Z));
    EXPECT_EQ(hooks.screen.calls, (std::vector<std::string>{"hide form tutorial"}));
    EXPECT_FALSE(Item(1)->IsSelected());
    // Unselected items do not listen for shapes.
    bus.FireEvent(core::ClientEvent::CE_FORMATION_INDEX_CHOSEN, 2);
    EXPECT_EQ(Queue().size(), 1u);

    items.OnSelectedPlayerFormationItem(Item(0));
    // The selected item is told of every dismissal, so it has to compare the payload with its own
    // formation before it gives up the selection.
    bus.FireEvent(core::ClientEvent::CE_FORMATION_DISMISSED, Form(100));  // someone else's
    EXPECT_TRUE(Item(0)->IsSelected());
    // No tick runs between this call and the check, so the selection has to end within Dismiss
    // itself.
    Form(0)->Dismiss();
    EXPECT_FALSE(Item(0)->IsSelected());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"+1", "-1", "+0", "-0"}));
}

TEST_F(PlayerItemTest, TapsWhileSelectedBecomeOrdersAndEndTheSelection) {
    StartTwoOnTwo();
    EXPECT_FALSE(Item(0)->Input().ProcessInput(ScreenOf(WarPos(10, 10))));  // not deployed: not consumed
    RunTick();
    // Starts with no tutorial step finished, so a step found finished below was finished by a tap.
    hooks.steps.finished.clear();

    // Off the grid: consumed, nothing ordered, still selected.
    items.OnSelectedPlayerFormationItem(Item(0));
    EXPECT_TRUE(taps.Tap(scene, ScreenOf(WarPos(-1, 20))));
    EXPECT_TRUE(Item(0)->IsSelected());
    EXPECT_TRUE(Queue().empty());

    // Next to an enemy commander: an attack.
    const WarPos enemyCmd = CommanderCell(101);
    // One row and one column beside the commander still counts as hitting it, so a player need not
    // tap the exact cell.
    EXPECT_TRUE(taps.Tap(scene, ScreenOf(enemyCmd + WarPos(1, 1))));
    EXPECT_EQ(Queue(),
              (Entries{{{K::ITEM_KEY_ITEM_ID, 0}, {K::ITEM_KEY_ACTION_TYPE, 2}, {K::ITEM_KEY_ENEMY, 101}}}));
    EXPECT_FALSE(Item(0)->IsSelected());
    EXPECT_TRUE(hooks.steps.IsTutorialFinished(WarTutorialStep::WAR_CMD_ATK));
    EXPECT_FALSE(hooks.steps.IsTutorialFinished(WarTutorialStep::WAR_CMD_MOVEMENT));

    // On an enemy troop away from every enemy commander: only a move there.
    WarPos troopCell;
    bool found = false;
    // Takes the first troop of formation 100 that stands at least 2 away from both enemy
    // commanders, since a tap nearer to either would become an attack. Null entries in troopArray
    // are skipped.
    for (auto* sub : Form(100)->subFormations)
        for (Troop* troop : sub->troopArray)
            if (!found && troop && WarScene::CalSceneDistance(troop->CurWarPos(), CommanderCell(100)) >= 2 &&
                WarScene::CalSceneDistance(troop->CurWarPos(), CommanderCell(101)) >= 2) {
                troopCell = troop->CurWarPos();
                found = true;
            }
    ASSERT_TRUE(found);
    items.OnSelectedPlayerFormationItem(Item(0));
    EXPECT_TRUE(taps.Tap(scene, ScreenOf(troopCell)));
    // No tick has run since the attack was ordered, so that command is still queued and only the
    // newest one is compared.
    EXPECT_EQ(Queue().back(),
              (std::vector<std::pair<std::string, int32_t>>{{K::ITEM_KEY_ITEM_ID, 0},
                                                            {K::ITEM_KEY_ACTION_TYPE, 1},
                                                            {K::ITEM_KEY_ROW, troopCell.Row},
                                                            {K::ITEM_KEY_COL, troopCell.Col}}));
    EXPECT_TRUE(hooks.steps.IsTutorialFinished(WarTutorialStep::WAR_CMD_MOVEMENT));

    // On another of the player's formations: a move, not a new selection.
    items.OnSelectedPlayerFormationItem(Item(0));
    const WarPos friendCmd = CommanderCell(1);
    // The selected item's handler gets the tap first and consumes it, so the battlefield, which
    // would select formation 1, is not asked.
    EXPECT_TRUE(taps.Tap(scene, ScreenOf(friendCmd)));
    EXPECT_EQ(Queue().back(),
              (std::vector<std::pair<std::string, int32_t>>{{K::ITEM_KEY_ITEM_ID, 0},
                                                            {K::ITEM_KEY_ACTION_TYPE, 1},
                                                            {K::ITEM_KEY_ROW, friendCmd.Row},
                                                            {K::ITEM_KEY_COL, friendCmd.Col}}));
    EXPECT_EQ(items.CurSelectedPlayerForItem(), nullptr);
    // With nothing selected the same tap selects that formation.
    EXPECT_TRUE(taps.Tap(scene, ScreenOf(friendCmd)));
    EXPECT_EQ(items.CurSelectedPlayerForItem(), Item(1));
}

TEST_F(PlayerItemTest, TheTutorialFormationInvitesFromTickTwoAndHintsStepByStep) {
    // Cleared before the items are made, because whether an item carries the tutorial is already
    // settled once StartTwoOnTwo returns.
    hooks.steps.finished.clear();
    StartTwoOnTwo();
    EXPECT_TRUE(Item(0)->IsTutInProgress());
    EXPECT_FALSE(Item(1)->IsTutInProgress());
    EXPECT_FALSE(Item(100)->IsTutInProgress());

    RunTick();  // deploys; the deployed state's per-tick work starts next tick
    EXPECT_TRUE(hooks.markers.markers.empty());
    RunTick();
    ASSERT_EQ(hooks.markers.markers.size(), 1u);
    // The list holds pointers to its markers, so this one stays valid while the list grows. A
    // destroyed marker stays in the list with its destroyCount, so the size counts the markers
    // ever made, not those still showing.
    auto* invite = hooks.markers.markers[0].get();
    const WarPos cell = Form(0)->CurPos();
    EXPECT_EQ(invite->templatePath, FormationItemInput::TUT_PREF_PATH);
    EXPECT_EQ(invite->worldPos,
              scene.ConvertScenePosToWorldPos(cell.Row, cell.Col, WarUtils::WAR_TUTORIAL_EFFECT_POS_Z));
    EXPECT_EQ(invite->lockingForm, Form(0));
    RunTick();
    EXPECT_EQ(hooks.markers.markers.size(), 1u);  // once, until the next unselection

    // Shape first: the screen's hint; choosing a shape finishes that step.
    items.OnSelectedPlayerFormationItem(Item(0));
    EXPECT_EQ(invite->destroyCount, 1);
    EXPECT_EQ(hooks.screen.calls, (std::vector<std::string>{"show form tutorial"}));
    core::ClientEventManager::Instance().FireEvent(core::ClientEvent::CE_FORMATION_INDEX_CHOSEN, 1);
    EXPECT_TRUE(hooks.steps.IsTutorialFinished(WarTutorialStep::WAR_CMD_FORMATION));

    // Ten ticks after the unselection the invitation comes back.
    const int32_t unselectedAt = ticks.CurTick();
    RunTicks(9);
    EXPECT_EQ(hooks.markers.markers.size(), 1u);
    RunTick();
    EXPECT_EQ(ticks.CurTick(), unselectedAt + 10);
    ASSERT_EQ(hooks.markers.markers.size(), 2u);

    // Then the movement hint: seven rows above the formation, clamped into the grid.
    items.OnSelectedPlayerFormationItem(Item(0));
    ASSERT_EQ(hooks.markers.markers.size(), 3u);
    // From row 12 the hint goes to row 5; from row 3 it would be row -4, which
    // AdjustPosToSceneMapPos has to bring back into the grid.
    const WarPos above = scene.AdjustPosToSceneMapPos(Form(0)->CurPos() + WarPos(-7, 0));
    EXPECT_EQ(hooks.markers.markers[2]->worldPos,
              scene.ConvertScenePosToWorldPos(above.Row, above.Col, WarUtils::WAR_TUTORIAL_EFFECT_POS_Z));
    EXPECT_EQ(hooks.markers.markers[2]->lockingForm, nullptr);
    // The hint shown on selection belongs to the first step not yet finished, in the order shape,
    // movement, attack. Movement therefore has to be done before the next selection can show the
    // attack hint.
    hooks.steps.FinishTutorial(WarTutorialStep::WAR_CMD_MOVEMENT);
    items.UnSelectCurPlayerForItem();

    // Then the attack hint on the first enemy formation still standing.
    items.OnSelectedPlayerFormationItem(Item(0));
    // No tick runs between the unselection and this selection, so no invitation comes in between
    // and the fourth marker is the attack hint.
    ASSERT_EQ(hooks.markers.markers.size(), 4u);
    const Formation* firstEnemy = FormationManager::Instance().GetEnemyFormationList(true)[0];
    EXPECT_EQ(hooks.markers.markers[3]->lockingForm, firstEnemy);
    hooks.steps.FinishTutorial(WarTutorialStep::WAR_CMD_ATK);
    items.UnSelectCurPlayerForItem();
    EXPECT_EQ(hooks.markers.LiveCount(), 0);

    // With every step done the item stops carrying the tutorial at its next invitation.
    RunTicks(10);
    EXPECT_FALSE(Item(0)->IsTutInProgress());
    EXPECT_EQ(hooks.markers.markers.size(), 4u);
}

TEST_F(PlayerItemTest, TutorialHintsNeedNoBattleScreenAndNoEnemyLeft) {
    // The checks of this test read this recorder and not the fixture's; false leaves it without a
    // battle screen.
    testsupport::RecordingCommandItemHooks noScreen(false);
    noScreen.steps.finished.clear();
    StartTwoOnTwo();
    RunTicks(2);
    items.OnSelectedPlayerFormationItem(Item(0));  // shape hint: no screen, so nothing
    EXPECT_TRUE(noScreen.screen.calls.empty());
    core::ClientEventManager::Instance().FireEvent(core::ClientEvent::CE_FORMATION_INDEX_CHOSEN, 4);
    noScreen.steps.FinishTutorial(WarTutorialStep::WAR_CMD_MOVEMENT);

    Form(100)->Dismiss();
    Form(101)->Dismiss();
    RunTick();  // the ended formations leave the side lists
    ASSERT_EQ(FormationManager::Instance().OpponentActivedFormationCount(), 0);
    // The invitation from the second tick is already in the list, so the test compares with the
    // size before the selection instead of with zero.
    const size_t markers = noScreen.markers.markers.size();
    items.OnSelectedPlayerFormationItem(Item(0));  // attack hint: nobody to point at
    EXPECT_EQ(noScreen.markers.markers.size(), markers);
    EXPECT_TRUE(Item(0)->IsSelected());
}

TEST_F(PlayerItemTest, ClearEndsEveryItemAndLeavesNoSubscriptionBehind) {
    hooks.steps.finished.clear();
    StartTwoOnTwo();
    RunTicks(2);
    ASSERT_EQ(hooks.markers.LiveCount(), 1);
    // Item 1 is selected and not item 0, because selecting item 0 would remove its invitation.
    // This way Clear meets a live marker, a tap handler, event subscriptions and a queued command
    // all at once.
    items.OnSelectedPlayerFormationItem(Item(1));
    items.NotifyItemInfos(Notification{
        {K::ITEM_KEY_ITEM_ID, 1}, {K::ITEM_KEY_ACTION_TYPE, 1}, {K::ITEM_KEY_ROW, 1}, {K::ITEM_KEY_COL, 1}});
    items.Clear();
    EXPECT_EQ(hooks.markers.LiveCount(), 0);
    EXPECT_TRUE(taps.handlers.empty());
    EXPECT_EQ(items.CurSelectedPlayerForItem(), nullptr);
    EXPECT_EQ(items.PlayerItemList().size, 0);
    EXPECT_TRUE(items.PendingNotifications().size == 0);
    auto& bus = core::ClientEventManager::Instance();
    // These are the two events a selected item listens to. No callback list and an empty one both
    // mean that nobody is subscribed.
    for (auto event :
         {core::ClientEvent::CE_FORMATION_INDEX_CHOSEN, core::ClientEvent::CE_FORMATION_DISMISSED}) {
        const auto* callbacks = bus.Callbacks(event);
        EXPECT_TRUE(callbacks == nullptr || callbacks->size == 0);
    }
}

TEST_F(PlayerItemTest, TheJudgeCountsTheFieldedFormationsAndThePayoutSeesWhichEnded) {
    StartTwoOnTwo();
    RunTick();
    WarResult result;
    WarJudge judge(WarJudge::DEFAULT_WAR_LIMIT_SECS, FormationManager::Instance(), players, result);
    // Both sides still stand, so only the time limit can end the war. Tick 1049 is one short of
    // it, tick 1050 reaches it, and two formations on each side make it a draw.
    EXPECT_FALSE(judge.JudgeWar(1049));
    EXPECT_TRUE(judge.JudgeWar(1050));
    EXPECT_EQ(result.warResultType, WarResultType::DRAW);

    Form(1)->Dismiss();
    Form(100)->Dismiss();
    Form(101)->Dismiss();
    // Ended formations leave the side lists in the next tick, so this tick has to run before the
    // judge counts them.
    RunTick();
    WarResult early;
    // A new judge writes into a new result, so nothing of the draw above can carry over.
    WarJudge second(WarJudge::DEFAULT_WAR_LIMIT_SECS, FormationManager::Instance(), players, early);
    EXPECT_TRUE(second.JudgeWar(ticks.CurTick()));
    EXPECT_EQ(early.playerWarResult, PlayerWarResultType::WIN);

    // The payout keeps the order of the item list, 0, 1, 100, 101, and still includes the items
    // whose formations have ended, so its size is 4 although one formation is left.
    const auto payout = items.GetWarResultItems();
    ASSERT_EQ(payout.size(), 4u);
    EXPECT_TRUE(payout[0].isOwn);
    EXPECT_FALSE(payout[0].formationEnded);
    EXPECT_EQ(payout[0].wbType, TroopType::CMD_SWORDSMAN_1);
    EXPECT_TRUE(payout[1].formationEnded);
    EXPECT_FALSE(payout[2].isOwn);
    EXPECT_TRUE(payout[2].formationEnded);
    EXPECT_EQ(payout[3].wbType, TroopType::CMD_NERD_1);
}

}  // namespace
}  // namespace battle
