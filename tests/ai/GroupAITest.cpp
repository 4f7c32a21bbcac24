/*
 * Checks how a single group drives its formation: the state machine, the choice of fight status,
 * target, shape and movement, and a group's life from massing to its end. Groups are made outside
 * their side's own list, and the tests call their update methods directly with chosen ticks. A
 * group acts on the war by queueing command notifications, which take effect only when a war tick
 * runs, so tests read the queue to see what was decided. Drawn factors and throttle ticks are
 * overwritten where a test needs a fixed outcome; elsewhere a draw is repeated many times and its
 * range checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "AIBattleFixture.h"
#include "ai/FormationAIData.h"
#include "ai/FormationAIDataManager.h"
#include "battle/GameStrings.h"
#include "data/TroopsManager.h"

using core::WarPos;
using core::WarRect;
using namespace aitest;
using ai::GroupAI;

namespace {

// The command notifications' keys.
using K = battle::GameStrings;

// Swordsmen (items 0, 100), longbowmen (1, 101) and crossbowmen (2, 102) a side, and lancers
// (3) for the player, deployed. The opponent's groups are driven by `opponentSide`, the
// player's by `playerSide`; neither sits in the war's slots, so ticks run no AI by themselves.
class GroupAITest : public AIBattleTest {
protected:
    // The order matters: formations must be deployed before the sides are made, and the queue is
    // emptied so that tests see only the orders of their own groups. The safe distance, drawn at
    // random for each side, is pinned to 3 because the distances in the cases are worked out from
    // it.
    void SetUp() override {
        AIBattleTest::SetUp();
        Start({TroopType::CMD_SWORDSMAN_1, TroopType::CMD_ARCHER_1, TroopType::CMD_DWARF_1,
               TroopType::CMD_NECROMANCER_1},
              {TroopType::CMD_SWORDSMAN_1, TroopType::CMD_ARCHER_1, TroopType::CMD_DWARF_1});
        ClearQueue();
        playerSide = MakeSide(true);
        opponentSide = MakeSide(false);
        playerSide->safeDist = opponentSide->safeDist = 3;
    }

    // Item ids from 100 up belong to the opponent, lower ones to the player.
    ai::GlobalAI& SideOf(int32_t itemId) { return itemId < 100 ? *playerSide : *opponentSide; }
    // The caller owns the group and the side does not list it, so it is updated only by the test
    // and adds nothing to the side's count of attackers. It works with its side throughout, so it
    // must not outlive the fixture's sides.
    std::unique_ptr<GroupAI> Group(int32_t itemId) {
        return std::make_unique<GroupAI>(SideOf(itemId), Form(itemId));
    }
    int32_t Now() const { return ticks.CurTick(); }

    // Points into the manager's own table, so shapes can be compared by address.
    static const ai::FormationAIData* Shape(int32_t index) {
        return &ai::FormationAIDataManager::Instance().GetForAIDataByGroupType(
            static_cast<data::FormationAIGroupType>(index));
    }

    std::unique_ptr<ai::GlobalAI> playerSide;
    std::unique_ptr<ai::GlobalAI> opponentSide;
};

// Each event beside the one state it leads to. Massing is missing because a group only starts in
// it and no fight event leads back.
const std::pair<FSMEvent, FSMState> FIGHT_EVENTS[] = {
    {FSMEvent::FOR_AI_CLOSE, FSMState::FOR_AI_CLOSING},
    {FSMEvent::FOR_AI_FIGHT_TOUCH, FSMState::FOR_AI_FIGHT_TOUCH},
    {FSMEvent::FOR_AI_FIGHT_MELEE, FSMState::FOR_AI_FIGHT_MELEE},
    {FSMEvent::FOR_AI_FIGHT_INTENSIVE, FSMState::FOR_AI_FIGHT_INTENSIVE},
    {FSMEvent::FOR_AI_FIGHT_AWAY, FSMState::FOR_AI_FIGHT_AWAY},
    {FSMEvent::FOR_AI_HOLD_OR_DEF, FSMState::FOR_AI_HOLD_OR_DEF},
    {FSMEvent::FOR_AI_END, FSMState::FOR_AI_END},
};

TEST_F(GroupAITest, EveryFightEventLeadsToItsStateExceptFromThatStateAndNothingLeavesTheEnd) {
    // The event in this first entry is never sent: a new group is already massing, and the loop
    // skips the entering step for it.
    std::vector<std::pair<FSMEvent, FSMState>> starts{{FSMEvent::FOR_AI_END, FSMState::FOR_AI_MASSING}};
    // The end is left out as a starting state, since nothing leaves it; that is checked separately
    // below.
    for (const auto& entry : FIGHT_EVENTS)
        if (entry.second != FSMState::FOR_AI_END) starts.push_back(entry);

    for (const auto& [enter, from] : starts) {
        for (const auto& [event, to] : FIGHT_EVENTS) {
            // A new group for each pair, so that no earlier transition colours the result: seven
            // starting states times seven events.
            auto group = Group(100);
            ASSERT_EQ(group->State(), FSMState::FOR_AI_MASSING);
            if (from != FSMState::FOR_AI_MASSING) {
                ASSERT_TRUE(group->fsmMachine->OnEvent(enter));
            }
            // An event for the state the group is already in is refused, yet the state check after
            // it still holds, because the group stays where it was.
            EXPECT_EQ(group->fsmMachine->OnEvent(event), to != from)
                << static_cast<int>(from) << " on " << static_cast<int>(event);
            EXPECT_EQ(group->State(), to);
            EXPECT_EQ(group->IsEnd(), to == FSMState::FOR_AI_END);
        }
    }
    auto ended = Group(100);
    ended->End();
    for (const auto& [event, to] : FIGHT_EVENTS) EXPECT_FALSE(ended->fsmMachine->OnEvent(event));
    EXPECT_TRUE(ended->IsEnd());
}

TEST_F(GroupAITest, FightStatusIsClassifiedFromDistanceOverlapReachAndStrength) {
    // The cases turn on the strength ratio, mainWeight / targetWeight. Out of range, a ratio of
    // 1.0 closes with a launch threshold of 0.5 but holds with 1.5. In range, 0.2 / 1.2 = 0.17 is
    // under the retreat threshold of 0.5 and the group goes away, while 0.7 / 1.2 = 0.58 is over
    // it and fights on.
    struct Case {
        const char* name;
        int32_t mainItem;
        int32_t targetItem;
        WarRect mainRect;
        WarRect targetRect;
        float mainWeight;
        float targetWeight;
        float lauch;
        float away;
        FSMState expected;
        int32_t targetUnits = -1;  // -1: all its troops
    };
    // safeDist 3. Single cells ten columns apart, the target's reach of 1 widening it by one
    // cell a side: gap 10 - 2 x 2 - 3 = 3, just out of range; nine apart is in range.
    const Case cases[] = {
        {"out of range at exactly the safe distance, strong enough: close", 100, 0, Cell(10, 10),
         Cell(10, 20), 1.0f, 1.0f, 0.5f, 0.0f, FSMState::FOR_AI_CLOSING},
        {"out of range, not strong enough to launch: hold", 100, 0, Cell(10, 10), Cell(10, 20), 1.0f, 1.0f,
         1.5f, 0.0f, FSMState::FOR_AI_HOLD_OR_DEF},
        {"one cell nearer is in range: melee closes however weak", 100, 0, Cell(10, 10), Cell(10, 19), 1.0f,
         1.0f, 1.5f, 0.0f, FSMState::FOR_AI_CLOSING},
        {"overlap below half the smaller rectangle: melee", 100, 0, WarRect(10, 10, 13, 13),
         WarRect(10, 13, 13, 16), 1.0f, 1.0f, 0.5f, 0.0f, FSMState::FOR_AI_FIGHT_MELEE},
        {"overlap of half the smaller rectangle: intensive", 100, 0, WarRect(10, 10, 13, 13),
         WarRect(10, 12, 13, 15), 1.0f, 1.0f, 0.5f, 0.0f, FSMState::FOR_AI_FIGHT_INTENSIVE},
        {"longbowmen with the target inside their reach: touch", 101, 0, Cell(10, 10), Cell(10, 14), 1.0f,
         1.0f, 0.5f, 0.0f, FSMState::FOR_AI_FIGHT_TOUCH},
        {"crossbowmen inside the longbowmen's reach but out of their own: close", 102, 1, Cell(10, 10),
         Cell(10, 40), 1.0f, 1.0f, 0.5f, 0.0f, FSMState::FOR_AI_CLOSING},
        {"far weaker than the retreat threshold: away", 100, 0, Cell(10, 10), Cell(10, 14), 0.2f, 1.2f, 0.6f,
         0.5f, FSMState::FOR_AI_FIGHT_AWAY},
        {"weaker, but above the retreat threshold: fights on", 100, 0, Cell(10, 10), Cell(10, 14), 0.7f, 1.2f,
         0.6f, 0.5f, FSMState::FOR_AI_CLOSING},
        // Lancers strike one cell, their commander five: without troops the target reaches
        // as far as he does, and ten columns are in range.
        {"lancers ten columns away are out of range", 100, 3, Cell(10, 10), Cell(10, 20), 1.0f, 1.0f, 1.5f,
         0.0f, FSMState::FOR_AI_HOLD_OR_DEF},
        {"their commander alone, ten columns away, is in range", 100, 3, Cell(10, 10), Cell(10, 20), 1.0f,
         1.0f, 1.5f, 0.0f, FSMState::FOR_AI_CLOSING, 0},
    };
    // The last two cases rest on the commander's reach of five, so a change in the data should
    // stop the test here with a clear cause.
    ASSERT_EQ(Form(3)->WB()->AttackRange(), 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Formation* main = Form(c.mainItem);
        Formation* target = Form(c.targetItem);
        Place(main, WarPos(c.mainRect.MinRow, c.mainRect.MinCol), c.mainRect);
        Place(target, WarPos(c.targetRect.MinRow, c.targetRect.MinCol), c.targetRect);
        main->CurFPWeight = c.mainWeight;
        target->CurFPWeight = c.targetWeight;
        // Current and full weight are set alike, so the expected ratio is the same whichever of
        // the two a threshold is measured against.
        target->FullFPWeight = c.targetWeight;
        target->CurUnitStrength = c.targetUnits < 0 ? target->TotalUnitStrength() : c.targetUnits;

        // A new group has no earlier status to hold on to, so the result comes from the case
        // alone.
        auto group = Group(c.mainItem);
        group->targetFor = target;
        group->lauchATKFactor = c.lauch;
        group->awayFactor = c.away;
        EXPECT_TRUE(group->TryToUpdateFightStatus(Now()));
        EXPECT_EQ(group->State(), c.expected);
        // Formations are shared between the cases; a target left without troops would change a
        // later one.
        target->CurUnitStrength = target->TotalUnitStrength();
    }
}

TEST_F(GroupAITest, StatusIsRevisitedOnlyWhenItsThrottleHasPassedExceptWhileHolding) {
    Formation* main = Form(100);
    Formation* target = Form(0);
    const WarRect mainRect(10, 10, 13, 13);
    Place(main, WarPos(10, 10), mainRect);
    Place(target, WarPos(10, 20), WarRect(10, 20, 13, 23));
    auto group = Group(100);
    group->targetFor = target;
    // A low launch threshold makes the group close at the first look.
    group->lauchATKFactor = 0.5f;

    ASSERT_TRUE(group->TryToUpdateFightStatus(Now()));
    ASSERT_EQ(group->State(), FSMState::FOR_AI_CLOSING);
    // T (the swordsmen's ticks a cell, from the troop table) times 1 to the short edge (4).
    const int32_t t = data::TroopsManager::Instance()
                          .GetTroopDataByType(TroopType::SWORD)
                          ->BaseAttrForLevel[0]
                          .TicksPerGrid;
    const int32_t next = group->nextUpdateFightStatusTick;
    EXPECT_GE(next, Now() + t);
    EXPECT_LE(next, Now() + 4 * t);
    // The wait is drawn in whole cells of marching time, so it divides evenly by T.
    EXPECT_EQ((next - Now()) % t, 0);

    // The target moves out of range while the group is too weak to launch: nothing changes
    // until the throttle has passed.
    Place(target, WarPos(10, 40), WarRect(10, 40, 13, 43));
    group->lauchATKFactor = 1.5f;
    // One tick early is refused and the exact tick is accepted, so the throttle names the first
    // tick allowed.
    EXPECT_FALSE(group->TryToUpdateFightStatus(next - 1));
    EXPECT_EQ(group->State(), FSMState::FOR_AI_CLOSING);
    EXPECT_TRUE(group->TryToUpdateFightStatus(next));
    EXPECT_EQ(group->State(), FSMState::FOR_AI_HOLD_OR_DEF);

    // Holding, the status is looked at on every tick, throttle or not.
    Place(target, WarPos(10, 20), WarRect(10, 20, 13, 23));
    // Makes sure the throttle is still running at next + 1; without this the update below would
    // prove nothing about holding.
    ASSERT_GT(group->nextUpdateFightStatusTick, next + 1);
    EXPECT_TRUE(group->TryToUpdateFightStatus(next + 1));
    EXPECT_EQ(group->State(), FSMState::FOR_AI_CLOSING);
}

// The order is a step away from the enemy commander, worked out for row and column separately. It
// is measured from the group's origin to the commander's own cell, not to the enemy's rectangle.
TEST_F(GroupAITest, ARetreatingGroupKeepsRetreatingAndStepsAwayFromTheEnemyCommander) {
    Formation* main = Form(100);
    Formation* target = Form(0);
    main->CurFPWeight = 0.2f;
    target->CurFPWeight = target->FullFPWeight = 1.2f;
    Place(main, WarPos(10, 30), Cell(10, 30));
    // The target's commander at (10, 35): five columns to the right of the group's origin.
    Place(target, WarPos(10, 35) - target->curWBLocalPos, Cell(10, 34));

    auto group = Group(100);
    group->targetFor = target;
    group->awayFactor = 0.5f;
    // Keeps the target search out of this tick, since while retreating it would redraw the retreat
    // threshold set above.
    group->nextUpdateTargetTick = 1000;
    ASSERT_TRUE(group->fsmMachine->OnEvent(FSMEvent::FOR_AI_FIGHT_AWAY));
    group->nextUpdateMovementTick = 0;

    // The retreat test holds again: no transition, so the same tick orders the retreat. The
    // column is at least as far as the commander is (5, above the safe distance 3 + 1); the row,
    // level with him, does not move.
    group->Update_PerTick(Now());
    EXPECT_EQ(group->State(), FSMState::FOR_AI_FIGHT_AWAY);
    // The commander is five columns to the right, so the column goes five to the left, 30 - 5 =
    // 25.
    EXPECT_EQ(Queue(), (std::vector<Entries>{{{K::ITEM_KEY_ITEM_ID, 100},
                                              {K::ITEM_KEY_ACTION_TYPE, 1},
                                              {K::ITEM_KEY_ROW, 10},
                                              {K::ITEM_KEY_COL, 25}}}));
    EXPECT_GE(group->nextUpdateMovementTick, Now());
    EXPECT_LE(group->nextUpdateMovementTick, Now() + 12);

    // Nearer than the safe distance on both axes: a random step of at least that much, at most
    // safeDist, away on each.
    opponentSide->safeDist = 5;
    Place(target, WarPos(12, 29) - target->curWBLocalPos, Cell(12, 29));
    for (int i = 0; i < 30; ++i) {
        ClearQueue();
        // Each order sets the throttle again, so it is cleared for the next try. No war tick runs
        // in this loop, so the origin stays at (10, 30) throughout.
        group->nextUpdateMovementTick = 0;
        group->TryToUpdateMovement(Now());
        const auto queue = Queue();
        ASSERT_EQ(queue.size(), 1u);
        const battle::Notification move = items.PendingNotifications()[0];
        EXPECT_EQ(move.Get(K::ITEM_KEY_ACTION_TYPE), 1);
        EXPECT_GE(10 - move.Get(K::ITEM_KEY_ROW), 2);
        EXPECT_LE(10 - move.Get(K::ITEM_KEY_ROW), 5);
        EXPECT_GE(move.Get(K::ITEM_KEY_COL) - 30, 1);
        EXPECT_LE(move.Get(K::ITEM_KEY_COL) - 30, 5);
    }
}

// Follows an attack order from the group to the formation: held back by the throttle, then queued,
// then applied.
TEST_F(GroupAITest, OutsideARetreatTheGroupOrdersAnAttackWhichTheNextTickApplies) {
    auto group = Group(100);
    group->targetFor = Form(1);
    ASSERT_TRUE(group->fsmMachine->OnEvent(FSMEvent::FOR_AI_CLOSE));

    // The movement throttle holds the order back until its tick.
    group->nextUpdateMovementTick = Now() + 1;
    group->TryToUpdateMovement(Now());
    EXPECT_TRUE(Queue().empty());

    group->TryToUpdateMovement(Now() + 1);
    EXPECT_EQ(Queue(),
              (std::vector<Entries>{
                  {{K::ITEM_KEY_ITEM_ID, 100}, {K::ITEM_KEY_ACTION_TYPE, 2}, {K::ITEM_KEY_ENEMY, 1}}}));
    // So far the order is only in the queue; the formation has not been touched.
    EXPECT_EQ(Form(100)->expectedTargetEnemy, nullptr);
    RunTick();
    EXPECT_EQ(Form(100)->expectedTargetEnemy, Form(1));
    EXPECT_TRUE(Form(100)->IsPurpusing());
}

TEST_F(GroupAITest, WhileRetreatingTheTargetSearchRedrawsTheThresholdsEvenForTheSameTarget) {
    // The swordsmen are by far the weakest enemy, so every search picks them.
    Form(0)->CurFPWeight = 0.05f;
    // The gap in weight is 2.95. Closeness can differ by at most 2 between two enemies and the
    // favourite bonus adds at most 0.2, so neither can overturn it.
    Form(1)->CurFPWeight = Form(2)->CurFPWeight = Form(3)->CurFPWeight = 3.0f;
    const float mainWeight = Form(100)->CurFPWeight;

    auto group = Group(100);
    group->targetFor = Form(0);
    // With no current shape, a shape choice would have to queue an order, which makes the empty
    // queue below good evidence that none ran.
    group->curForAIData = nullptr;
    // Drawn thresholds are not negative, so a value still at -1 shows that no draw took place.
    group->lauchATKFactor = group->awayFactor = -1.0f;
    ASSERT_TRUE(group->fsmMachine->OnEvent(FSMEvent::FOR_AI_CLOSE));
    group->nextUpdateTargetTick = 0;
    group->TryToUpdateTargetFor(Now());
    EXPECT_EQ(group->Target(), Form(0));
    EXPECT_EQ(group->lauchATKFactor, -1.0f);
    EXPECT_TRUE(Queue().empty()) << "no shape choice for an unchanged target";
    // T = 4: the next search 3T to 14T ahead.
    EXPECT_GE(group->nextUpdateTargetTick, Now() + 12);
    EXPECT_LT(group->nextUpdateTargetTick, Now() + 56);

    // Retreating is the one difference from the search above: the target comes out the same, but
    // thresholds and shape are decided anew.
    ASSERT_TRUE(group->fsmMachine->OnEvent(FSMEvent::FOR_AI_FIGHT_AWAY));
    group->nextUpdateTargetTick = 0;
    group->TryToUpdateTargetFor(Now());
    EXPECT_EQ(group->Target(), Form(0));
    const float ratio = mainWeight / 0.05f;
    // The launch threshold is 0.5 to 0.7 of the strength ratio, as swordsmen are no favourite of
    // swordsmen. The small factors at both ends allow for float rounding.
    EXPECT_GE(group->lauchATKFactor, ratio * 0.5f * 0.9999f);
    EXPECT_LE(group->lauchATKFactor, ratio * 0.7f * 1.0001f);
    EXPECT_GE(group->awayFactor, 0.0f);
    EXPECT_LE(group->awayFactor, group->lauchATKFactor * 0.5f);
    ASSERT_EQ(Queue().size(), 1u) << "the shape choice runs again";
    EXPECT_EQ(items.PendingNotifications()[0].Get(K::ITEM_KEY_ACTION_TYPE), 0);
}

TEST_F(GroupAITest, TheAttackThresholdFollowsTheStrengthRatioAndIsLowerAgainstAFavouriteKind) {
    struct Case {
        const char* name;
        int32_t targetItem;
        int32_t mainUnits;  // -1: all its troops
        float low;
        float high;
    };
    // Swordsmen favour crossbowmen, not longbowmen; a group reduced to its commander has no
    // favourites.
    const Case cases[] = {
        {"favourite kind", 2, -1, 0.4f, 0.6f},
        {"other kind", 1, -1, 0.5f, 0.7f},
        {"favourite kind, main formation without troops", 2, 0, 0.5f, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A lead of 2.4 in weight outdoes closeness and favourite bonus together, so the search is
        // bound to pick the case's target.
        for (int32_t item : {0, 1, 2, 3}) Form(item)->CurFPWeight = item == c.targetItem ? 0.6f : 3.0f;
        Formation* main = Form(100);
        main->CurFPWeight = 1.2f;
        main->CurUnitStrength = c.mainUnits < 0 ? main->TotalUnitStrength() : c.mainUnits;
        // The ratio is 2, so a favourite kind gives thresholds of 0.8 to 1.2 and another kind 1.0
        // to 1.4.
        const float ratio = 1.2f / 0.6f;
        float lowest = 10.0f;
        float highest = 0.0f;
        for (int i = 0; i < 60; ++i) {
            // A new group has no target yet, so its search changes the target and draws the
            // thresholds each time.
            auto group = Group(100);
            group->TryToUpdateTargetFor(Now());
            ASSERT_EQ(group->Target(), Form(c.targetItem));
            const float share = group->lauchATKFactor / ratio;
            lowest = std::min(lowest, share);
            highest = std::max(highest, share);
            EXPECT_GE(group->awayFactor, 0.0f);
            EXPECT_LE(group->awayFactor, group->lauchATKFactor * 0.5f);
        }
        EXPECT_GE(lowest, c.low - 1e-5f);
        EXPECT_LE(highest, c.high + 1e-5f);
        // Staying inside the range is not enough: the draws must also come close to both ends, or
        // a narrower range would pass.
        EXPECT_LT(lowest, c.low + 0.03f);
        EXPECT_GT(highest, c.high - 0.03f);
        main->CurUnitStrength = main->TotalUnitStrength();
    }
}

// Situations and the shape the built marks and the troops' preferences give for them.
TEST_F(GroupAITest, TheShapeSuitsTheTargetsKindDirectionAndTheChanceOfAKill) {
    struct Case {
        const char* name;
        int32_t mainItem;
        int32_t targetItem;
        WarPos targetOffset;  // from the main formation's origin
        bool strong;
        int32_t expected;
    };
    // The same offset means different things to the two sides. The player's troops face left and
    // the opponent's right, so the target to the left is ahead of one and behind the other.
    const WarPos left(0, -10), right(0, 10), up(-10, 0), down(10, 0);
    const Case cases[] = {
        {"player swordsmen, strong, target ahead (left): line", 0, 100, left, true, 0},
        {"player swordsmen, strong, target above (their right): wedge to that side", 0, 100, up, true, 7},
        {"opponent swordsmen, strong, target above (their left): the other wedge", 100, 0, up, true, 6},
        {"opponent swordsmen, strong, target ahead (right): line", 100, 0, right, true, 0},
        {"opponent swordsmen, outmatched, melee target behind: square", 100, 0, left, false, 4},
        {"player longbowmen, strong, target ahead: line", 1, 100, left, true, 0},
        {"player longbowmen, outmatched by archers on a flank: loose square", 1, 101, up, false, 5},
        {"opponent longbowmen, strong, target on a flank: column", 101, 1, down, true, 2},
        {"opponent longbowmen, outmatched by swordsmen behind: square", 101, 0, left, false, 4},
    };
    // Far enough from row and column 0 that an offset of ten cells stays positive.
    const WarPos origin(17, 27);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Formation* main = Form(c.mainItem);
        Formation* target = Form(c.targetItem);
        Place(main, origin, Cell(origin.Row, origin.Col));
        const WarPos at = origin + c.targetOffset;
        Place(target, at, Cell(at.Row, at.Col));
        // Against a target of 1.2 the ratio is 1 when strong and 0.25 when outmatched, on either
        // side of the 0.5 set below.
        main->CurFPWeight = c.strong ? 1.2f : 0.3f;
        target->CurFPWeight = 1.2f;

        auto group = Group(c.mainItem);
        group->targetFor = target;
        group->targetOnEnemyCMDFactor = 0.5f;
        // Without a current shape the best mark wins outright; otherwise the random margin for
        // replacing a shape could keep the old one.
        group->curForAIData = nullptr;
        ClearQueue();
        EXPECT_TRUE(group->TryToUpdateFormation());
        EXPECT_EQ(Queue(), (std::vector<Entries>{{{K::ITEM_KEY_ITEM_ID, c.mainItem},
                                                  {K::ITEM_KEY_ACTION_TYPE, 0},
                                                  {K::ITEM_KEY_INDEX, c.expected}}}));
        ASSERT_NE(group->curForAIData, nullptr);
        EXPECT_EQ(group->curForAIData->MainForIndex, c.expected);
    }
}

TEST_F(GroupAITest, EqualBestMarksAreSettledByACoinForEachLaterOne) {
    // Outmatched crossbowmen with swordsmen behind: the double line (3) and the square (4)
    // both mark 9, every other shape less.
    Formation* main = Form(102);
    Formation* target = Form(0);
    Place(main, WarPos(17, 27), Cell(17, 27));
    Place(target, WarPos(17, 17), Cell(17, 17));
    main->CurFPWeight = 0.3f;
    target->CurFPWeight = 1.2f;
    auto group = Group(102);
    group->targetFor = target;
    group->targetOnEnemyCMDFactor = 0.5f;

    std::map<int32_t, int32_t> chosen;
    for (int i = 0; i < 200; ++i) {
        // The shape chosen last time is dropped, or it would be favoured over its equal in the
        // next try.
        group->curForAIData = nullptr;
        ClearQueue();
        ASSERT_TRUE(group->TryToUpdateFormation());
        ++chosen[group->curForAIData->MainForIndex];
    }
    EXPECT_EQ(chosen.size(), 2u);
    // An even coin gives about 100 each in 200 tries; 70 leaves room for chance but not for a
    // fixed preference.
    EXPECT_GT(chosen[3], 70);
    EXPECT_GT(chosen[4], 70);
}

TEST_F(GroupAITest, ANewShapeMustBeatTheCurrentOneByMoreThanARandomMarginOfZeroToTwo) {
    // Outmatched crossbowmen facing swordsmen ahead: double line 9, line 8, square 7, column 2.
    Formation* main = Form(102);
    Formation* target = Form(0);
    Place(main, WarPos(17, 27), Cell(17, 27));
    Place(target, WarPos(17, 37), Cell(17, 37));
    main->CurFPWeight = 0.3f;
    target->CurFPWeight = 1.2f;
    auto group = Group(102);
    group->targetFor = target;
    group->targetOnEnemyCMDFactor = 0.5f;

    struct Case {
        int32_t current;
        int32_t minChanges;
        int32_t maxChanges;
    };
    // Of 90 tries: never from the best itself; a lead of 1 wins a third of the time, of 2 two
    // thirds, of 6 always.
    const Case cases[] = {{3, 0, 0}, {0, 15, 45}, {4, 45, 75}, {2, 90, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        int32_t changes = 0;
        for (int i = 0; i < 90; ++i) {
            // Put back before each try, because a successful change replaces the current shape.
            group->curForAIData = Shape(c.current);
            ClearQueue();
            const bool changed = group->TryToUpdateFormation();
            // The return value and the queued order must agree: a refused change sends nothing and
            // keeps the old shape.
            EXPECT_EQ(changed, !Queue().empty());
            if (changed) {
                ++changes;
                EXPECT_EQ(group->curForAIData->MainForIndex, 3);
            } else {
                EXPECT_EQ(group->curForAIData, Shape(c.current));
            }
        }
        EXPECT_GE(changes, c.minChanges);
        EXPECT_LE(changes, c.maxChanges);
    }
}

TEST_F(GroupAITest, AShapeChangeNearTheTargetHurriesTheNextMove) {
    Formation* main = Form(101);
    Formation* target = Form(0);
    // R = (4 + 4) >> 1 = 4; T = 4 ticks a cell.
    Place(main, WarPos(15, 25), WarRect(15, 25, 19, 29));
    Place(target, WarPos(17, 17), Cell(17, 17));
    main->CurFPWeight = 0.3f;
    target->CurFPWeight = 1.2f;
    auto group = Group(101);
    group->targetFor = target;
    group->targetOnEnemyCMDFactor = 0.5f;

    // Near (gap within chForUrgeFactor): 0..R-1 cells' time, at least one tick; else R/2..2R-1.
    struct Case {
        int32_t chForUrgeFactor;
        int32_t minDelay;
        int32_t maxDelay;
    };
    // The two factors force the two branches whatever the distance: a gap is always within 1000
    // and never within -1. Near, 0 to 3 cells at 4 ticks give 0 to 12, with 0 raised to 1;
    // otherwise 2 to 7 cells give 8 to 28.
    for (const Case& c : {Case{1000, 1, 12}, Case{-1, 8, 28}}) {
        SCOPED_TRACE(c.chForUrgeFactor);
        group->chForUrgeFactor = c.chForUrgeFactor;
        int32_t lowest = 1000;
        int32_t highest = 0;
        for (int i = 0; i < 60; ++i) {
            group->curForAIData = nullptr;
            ASSERT_TRUE(group->TryToUpdateFormation());
            const int32_t delay = group->nextUpdateMovementTick - Now();
            lowest = std::min(lowest, delay);
            highest = std::max(highest, delay);
        }
        // Exact ends are expected, which works because each branch has only a few possible delays
        // and 60 tries reach them.
        EXPECT_EQ(lowest, c.minDelay);
        EXPECT_EQ(highest, c.maxDelay);
    }
}

TEST_F(GroupAITest, WithNoLiveEnemyTheGroupDropsItsTargetHoldsAndStillEndsWithItsFormation) {
    auto group = Group(100);
    group->targetFor = Form(0);
    group->lauchATKFactor = 0.6f;
    group->awayFactor = 0.3f;
    ASSERT_TRUE(group->fsmMachine->OnEvent(FSMEvent::FOR_AI_CLOSE));
    // Dismissed only after the group has a target and is closing, so it has something to drop.
    for (int32_t item : {0, 1, 2, 3}) Form(item)->Dismiss();

    group->nextUpdateTargetTick = 0;
    group->TryToUpdateTargetFor(Now());
    EXPECT_EQ(group->Target(), nullptr);
    // Thresholds are drawn for a chosen target; when none is found the old values stay as they
    // are.
    EXPECT_EQ(group->lauchATKFactor, 0.6f);
    EXPECT_EQ(group->awayFactor, 0.3f);

    group->nextUpdateFightStatusTick = 0;
    EXPECT_TRUE(group->TryToUpdateFightStatus(Now()));
    EXPECT_EQ(group->State(), FSMState::FOR_AI_HOLD_OR_DEF);
    // Later searches and status checks fall due within these ticks and must all cope with having
    // no target.
    for (int32_t tick = Now() + 1; tick < Now() + 30; ++tick) {
        group->Update_PerTick(tick);
        EXPECT_EQ(group->State(), FSMState::FOR_AI_HOLD_OR_DEF);
    }
    EXPECT_TRUE(Queue().empty());

    Form(100)->Dismiss();
    // The end of its own formation is noticed in the update even though the group has no target.
    group->Update_PerTick(Now() + 30);
    EXPECT_TRUE(group->IsEnd());
}

TEST_F(GroupAITest, AGroupStartsMassingWithTheShapeItsFormationHasAndWaitsUpToNineTicks) {
    for (int i = 0; i < 40; ++i) {
        auto group = Group(101);
        EXPECT_EQ(group->State(), FSMState::FOR_AI_MASSING);
        EXPECT_EQ(group->Target(), nullptr);
        ASSERT_NE(group->curForAIData, nullptr);
        // The group takes over the shape its formation already has, so no shape order is needed at
        // the start.
        EXPECT_EQ(group->curForAIData->MainForIndex, Form(101)->CurFormationIndex());
        EXPECT_GE(group->finishedMassingTick, Now());
        EXPECT_LE(group->finishedMassingTick, Now() + 9);
        // Ranged: 0.2 to 0.5; chForUrgeFactor 0 to safeDist / 2 (3 / 2 = 1), excluded.
        EXPECT_GE(group->targetOnEnemyCMDFactor, 0.2f);
        EXPECT_LE(group->targetOnEnemyCMDFactor, 0.5f);
        EXPECT_EQ(group->chForUrgeFactor, 0);

        // Nothing happens while massing; the first check after it picks a target and leaves.
        for (int32_t tick = Now(); tick < group->finishedMassingTick; ++tick) {
            group->Update_PerTick(tick);
            EXPECT_EQ(group->State(), FSMState::FOR_AI_MASSING);
            EXPECT_EQ(group->Target(), nullptr);
        }
        group->Update_PerTick(group->finishedMassingTick);
        EXPECT_NE(group->State(), FSMState::FOR_AI_MASSING);
        EXPECT_NE(group->Target(), nullptr);
        // The update that ends massing may queue orders, which must not pile up over the 40
        // rounds.
        ClearQueue();
    }
}

TEST_F(GroupAITest, AGroupBegunAgainAfterItEndedDrawsAndDecidesAsANewlyMadeOne) {
    // All that the two groups are compared on: the values drawn at the start, then state and
    // target for each tick, and the commands queued over the whole run.
    struct Run {
        std::vector<int32_t> ticks;
        std::vector<FSMState> states;
        std::vector<const Formation*> targets;
        std::vector<Entries> commands;
        float targetOnEnemyCMDFactor = 0.0f;
        int32_t chForUrgeFactor = 0;
        const ai::FormationAIData* shape = nullptr;
    };
    const int32_t start = Now();
    // Reads the drawn values before the first update, since updates move the throttle ticks on.
    // Only the tick passed in advances; no war tick applies the queued orders, so the second run
    // meets the same battlefield as the first.
    auto play = [&](GroupAI& group) {
        Run run;
        run.ticks = {group.finishedMassingTick, group.nextUpdateMovementTick, group.nextUpdateFightStatusTick,
                     group.nextUpdateTargetTick};
        run.targetOnEnemyCMDFactor = group.targetOnEnemyCMDFactor;
        run.chForUrgeFactor = group.chForUrgeFactor;
        run.shape = group.curForAIData;
        for (int32_t tick = start; tick < start + 40; ++tick) {
            group.Update_PerTick(tick);
            run.states.push_back(group.State());
            run.targets.push_back(group.Target());
        }
        run.commands = Queue();
        ClearQueue();
        return run;
    };

    // Seeded before the group is made, because its first draws happen as it is made.
    platform::EngineRandom::Decisions().Seed(31);
    auto fresh = Group(1);
    const Run expected = play(*fresh);
    // Two runs that did nothing would also be equal, so the first must have reached a target and
    // given orders.
    ASSERT_NE(expected.targets.back(), nullptr);  // it got as far as a target and some commands
    ASSERT_FALSE(expected.commands.empty());

    // A group of the same side that drove another formation into a fight, then ended, begins on
    // the first one.
    auto reused = Group(0);
    // Leaves the group with a target, thresholds and throttles of its own, which beginning again
    // has to clear.
    for (int32_t tick = start; tick < start + 40; ++tick) reused->Update_PerTick(tick);
    ASSERT_NE(reused->Target(), nullptr);
    EXPECT_THROW(reused->Begin(Form(1)), std::logic_error);  // still driving
    reused->End();
    ClearQueue();
    // Seeded right before Begin, after the other group's run has used the stream, so both groups
    // start from the same draw.
    platform::EngineRandom::Decisions().Seed(31);
    reused->Begin(Form(1));
    EXPECT_EQ(reused->MainFor(), Form(1));
    EXPECT_EQ(reused->State(), FSMState::FOR_AI_MASSING);
    EXPECT_EQ(reused->Target(), nullptr);
    EXPECT_EQ(reused->awayFactor, 0.0f);
    EXPECT_EQ(reused->lauchATKFactor, 0.0f);
    const Run again = play(*reused);
    // Equal ticks show that the same values were drawn in the same order; one draw more or fewer
    // would shift those after it.
    EXPECT_EQ(again.ticks, expected.ticks);
    EXPECT_EQ(again.targetOnEnemyCMDFactor, expected.targetOnEnemyCMDFactor);
    EXPECT_EQ(again.chForUrgeFactor, expected.chForUrgeFactor);
    EXPECT_EQ(again.shape, expected.shape);
    EXPECT_EQ(again.states, expected.states);
    EXPECT_EQ(again.targets, expected.targets);
    EXPECT_EQ(again.commands, expected.commands);

    // An idle group is ended and does nothing; a refused formation leaves it idle.
    GroupAI idle(*opponentSide);
    EXPECT_TRUE(idle.IsEnd());
    idle.Update_PerTick(start);
    EXPECT_EQ(idle.MainFor(), nullptr);
    EXPECT_THROW(idle.Begin(nullptr), std::invalid_argument);
    EXPECT_TRUE(idle.IsEnd());
    // The second run emptied the queue after recording it, so an order found here could only come
    // from the idle group.
    EXPECT_TRUE(Queue().empty());
}

TEST_F(GroupAITest, AFormationWithoutACommandItemIsRefused) {
    Formation* formation = Form(100);
    // The formation itself stays; only the items are removed, so making the group fails for want
    // of the item and not because of a null formation.
    items.Clear();
    EXPECT_THROW(std::make_unique<GroupAI>(*opponentSide, formation), std::out_of_range);
}

}  // namespace
