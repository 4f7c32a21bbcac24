#include <gtest/gtest.h>

#include "UnitsFixture.h"
#include "battle/WarUtils.h"
#include "data/FormationData.h"

using core::WarPos;
using core::WarRect;
using namespace unitsfixture;
using battle::WarUtils;

namespace {

constexpr Picture ONE_TROOP{".......", ".......", ".......", "...C1..", ".......", ".......", "......."};

// The planner reads only rectangles, targets and shapes of the formations; the tests set those
// directly on formations deployed out of each other's way.
class StepPlanningTest : public UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        LoadTables({MakeTroop(TroopType::SWORD, {{"criticalChance", 450}}),
                    MakeTroop(TroopType::LONG_BOW, {{"attackRange", 5}})},
                   {MakeCommander(TroopType::CMD_SWORDSMAN_1),
                    MakeCommander(TroopType::CMD_ARCHER_1, {{"attackRange", 2}})},
                   {MakeFormation(TroopType::CMD_SWORDSMAN_1, TroopType::SWORD, SameShape(ONE_TROOP)),
                    MakeFormation(TroopType::CMD_ARCHER_1, TroopType::LONG_BOW, SameShape(ONE_TROOP))});
        // Origin (17, 27), a 3 x 3 footprint around it.
        mine = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(17, 27), true);
        mine->CurActiveFPosRect = WarRect(16, 26, 18, 28);
        friendly = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(30, 50), true);
        friendly->CurActiveFPosRect = WarRect(0, 0, 0, 0);
        enemy = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(30, 5), false);
        enemy->CurActiveFPosRect = WarRect(34, 0, 34, 0);
    }

    WarPos Plan(WarPos target, int32_t tick = 10) {
        mine->TargetPos = target;
        mine->nextUpdateStepTargetPosTick = -1;
        mine->TryToUpdateStepTargetPos(tick);
        return mine->StepTargetPos;
    }

    Formation* mine = nullptr;
    Formation* friendly = nullptr;
    Formation* enemy = nullptr;
};

TEST_F(StepPlanningTest, AFormationAtItsTargetStaysAndReplansAfterOneCellsWorthOfTicks) {
    ASSERT_EQ(mine->defaultTPG, 4);
    EXPECT_EQ(Plan(mine->CurPos(), 10), mine->CurPos());
    EXPECT_EQ(mine->nextUpdateStepTargetPosTick, 10 + 4);
    // Not due yet: nothing changes.
    mine->TargetPos = WarPos(5, 5);
    mine->TryToUpdateStepTargetPos(13);
    EXPECT_EQ(mine->StepTargetPos, mine->CurPos());
}

TEST_F(StepPlanningTest, AFarTargetGetsAThreeCellStepAndAReplanAfterThreeTicks) {
    EXPECT_EQ(Plan(WarPos(17, 17), 10), WarPos(17, 24));
    EXPECT_EQ(mine->nextUpdateStepTargetPosTick, 10 + std::max(1, 3 / 2) * 4 - 1);
    // Two cells away: a two-cell step.
    EXPECT_EQ(Plan(WarPos(19, 29)), WarPos(19, 29));
    // Off the grid the target is clamped first; candidates are clamped as well.
    EXPECT_EQ(Plan(WarPos(17, 90)), WarPos(17, 30));
}

TEST_F(StepPlanningTest, EqualCostsKeepTheEarlierCheckPoint) {
    // Straight up is best (28) until a friend stands there: then up-left and up-right tie (31)
    // and the earlier of the two, up-left, wins.
    const WarPos far(7, 27);
    EXPECT_EQ(Plan(far), WarPos(14, 27));
    friendly->CurActiveFPosRect = WarRect(13, 26, 15, 28);
    EXPECT_EQ(Plan(far), WarPos(14, 24));
    // A friend in the loose square, or one that has ended, is not in the way.
    friendly->curFormationIndex = data::FormationData::LOOSE_SQUARE_FORMATION_INDEX;
    EXPECT_EQ(Plan(far), WarPos(14, 27));
    friendly->curFormationIndex = 0;
    friendly->isEnd = true;
    EXPECT_EQ(Plan(far), WarPos(14, 27));
}

TEST_F(StepPlanningTest, StayingPutWinsEveryTieItIsIn) {
    // One cell to the left, the footprint four rows tall. A friend column beside it makes the
    // step left cost exactly what staying costs (4); one cell shorter, the step wins.
    mine->CurActiveFPosRect = WarRect(15, 26, 18, 28);
    friendly->CurActiveFPosRect = WarRect(15, 25, 18, 25);
    EXPECT_EQ(Plan(WarPos(17, 26)), mine->CurPos());
    EXPECT_EQ(mine->nextUpdateStepTargetPosTick, 10 + 1 * 4 - 1);
    friendly->CurActiveFPosRect = WarRect(16, 25, 18, 25);
    EXPECT_EQ(Plan(WarPos(17, 26)), WarPos(17, 26));
}

TEST_F(StepPlanningTest, EnemyFootprintsWeighByKindAndShape) {
    const WarPos far(7, 27);
    enemy->CurActiveFPosRect = WarRect(13, 26, 15, 28);  // nine cells straight ahead
    struct Case {
        const char* name;
        int32_t myShape;
        bool isLR;
        int32_t enemyShape;
        bool enemyIsTheTarget;
        WarPos expected;
    };
    const Case cases[] = {
        // Melee with critical 450 in a wedge runs straight through (28).
        {"melee wedge", 6, false, 0, false, {14, 27}},
        {"melee right wedge", 7, false, 0, false, {14, 27}},
        // The same in the square minds the enemy at half weight: 28 + 9 / 2 = 32 against 31.
        {"melee square", 4, false, 0, false, {14, 24}},
        // An enemy in the loose square counts half again: 28 + (9 / 2) / 2 = 30.
        {"melee square, loose enemy", 4, false, 5, false, {14, 27}},
        // Long range minds it fully.
        {"long range", 4, true, 5, false, {14, 24}},
        // The enemy being attacked is never in the way.
        {"the target itself", 4, true, 0, true, {14, 27}},
    };
    for (const auto& c : cases) {
        mine->curFormationIndex = c.myShape;
        mine->IsLR = c.isLR;
        enemy->curFormationIndex = c.enemyShape;
        mine->expectedTargetEnemy = c.enemyIsTheTarget ? enemy : nullptr;
        mine->IsLR = c.isLR && !c.enemyIsTheTarget;
        EXPECT_EQ(Plan(far), c.expected) << c.name;
    }
}

TEST_F(StepPlanningTest, ALongRangeFormationPursuingAnEnemyStopsAtShootingRange) {
    Formation* archers = Deploy(TroopType::CMD_ARCHER_1, WarPos(17, 40), true);
    Formation* target = Deploy(TroopType::CMD_ARCHER_1, WarPos(17, 20), false);
    archers->CurActiveFPosRect = WarRect(16, 39, 18, 42);
    archers->ATK(target);
    ASSERT_EQ(archers->defaultATKRange, 5);
    struct Case {
        const char* name;
        int32_t myStrength;
        int32_t enemyStrength;
        WarPos expected;
    };
    const Case cases[] = {
        // The footprint grown by 5: the enemy's origin on its left edge's middle (17, 34).
        {"even", 1, 1, {17, 26}},
        // The bare square of 5 around the origin: left edge (17, 35).
        {"twice as strong", 2, 1, {17, 25}},
        {"enemy broken", 1, 0, {17, 25}},
        // Broken itself: the commander's range of 2 from the origin.
        {"broken", 0, 1, {17, 22}},
    };
    for (const auto& c : cases) {
        archers->CurUnitStrength = c.myStrength;
        target->CurUnitStrength = c.enemyStrength;
        EXPECT_EQ(archers->GetFinalTargetPos(), c.expected) << c.name;
    }
    // Not pursuing, or not long range: the target position as given.
    archers->IsLR = false;
    EXPECT_EQ(archers->GetFinalTargetPos(), archers->TargetPos);
    archers->IsLR = true;
    archers->MoveTo(WarPos(3, 3));
    EXPECT_EQ(archers->GetFinalTargetPos(), WarPos(3, 3) - archers->LocalAFPRCenterOffset);
}

}  // namespace
