#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "BattleFakes.h"
#include "UnitsFixture.h"

using core::WarPos;
using namespace unitsfixture;
using battle::testing::FakeUnit;
using SubFormation = battle::Formation::SubFormation;

namespace {

constexpr Picture ONE_TROOP{".......", ".......", ".......", "...C1..", ".......", ".......", "......."};
// Two enemy sub-formations: one troop next to the commander, three to his far side.
constexpr Picture SPLIT{".......", ".......", ".......", "2..C1..", "2......", "2......", "......."};

class TargetCandidatesTest : public UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        LoadTables({MakeTroop(TroopType::SWORD), MakeTroop(TroopType::LONG_BOW, {{"attackRange", 5}})},
                   {MakeCommander(TroopType::CMD_SWORDSMAN_1), MakeCommander(TroopType::CMD_ARCHER_1)},
                   {MakeFormation(TroopType::CMD_SWORDSMAN_1, TroopType::SWORD, SameShape(SPLIT)),
                    MakeFormation(TroopType::CMD_ARCHER_1, TroopType::LONG_BOW, SameShape(ONE_TROOP))});
        archers = Deploy(TroopType::CMD_ARCHER_1, WarPos(17, 30), true);
        sub = archers->subFormations[0];
    }

    std::vector<battle::IAttackableItem*> Candidates() const { return sub->targetEnemyCandidates.ToArray(); }

    FakeUnit& Fake(WarPos pos, bool dead = false) {
        fakes.emplace_back("fake", false, pos);
        fakes.back().dead = dead;
        return fakes.back();
    }

    Formation* archers = nullptr;
    SubFormation* sub = nullptr;
    std::deque<FakeUnit> fakes;
};

TEST_F(TargetCandidatesTest, ALongRangeSubFormationReservesItsListAndAMeleeOneNeverFillsIt) {
    // One troop and range 5: (1 + 2 x 5) squared.
    EXPECT_EQ(sub->expectedATKRange, 5);
    EXPECT_EQ(sub->expectedMaxCandidatesCount, 121);
    EXPECT_GE(sub->targetEnemyCandidates.Capacity(), 121);
    Formation* swords = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(10, 30), true);
    EXPECT_EQ(swords->subFormations[0]->expectedMaxCandidatesCount, 0);
    EXPECT_FALSE(swords->subFormations[0]->targetEnemyCandidates.HasBuffer());
}

TEST_F(TargetCandidatesTest, TheSearchTakesTheCommanderAndTheTroopsWithinReach) {
    // The archer stands at (17, 31); the enemy's commander at (17, 26), 5 away; its first
    // sub-formation's troop at (17, 25), 6 away (its sub-formation is near enough to be looked
    // at, the troop is not); the other three at (15..17, 29).
    Formation* enemy = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(17, 26), false);
    std::vector<Troop*> enemyTroops = LiveTroops(*enemy);
    ASSERT_EQ(enemyTroops.size(), 4u);
    ASSERT_EQ(enemyTroops[0]->CurPos, WarPos(17, 25));

    // With one enemy formation the pick draws nothing.
    int32_t start = core::MyRandom::Index();
    sub->SearchTargetEnemyCandidates();
    EXPECT_EQ(DrawsSince(start), 0);
    EXPECT_EQ(sub->checkingEnemyFormation, enemy);
    std::vector<battle::IAttackableItem*> expected{enemy->WB(), enemyTroops[1], enemyTroops[2],
                                                   enemyTroops[3]};
    EXPECT_EQ(Candidates(), expected);
    EXPECT_EQ(sub->checkingEnemySubIndex, 2);

    // Scanned to the end: the next search may not take the same formation again, so it finds
    // none; the one after takes it afresh (the commander again, duplicates are tolerated).
    sub->SearchTargetEnemyCandidates();
    EXPECT_EQ(sub->checkingEnemyFormation, nullptr);
    EXPECT_EQ(Candidates().size(), expected.size());
    sub->SearchTargetEnemyCandidates();
    EXPECT_EQ(sub->checkingEnemyFormation, enemy);
    EXPECT_EQ(Candidates().size(), 2 * expected.size());
}

TEST_F(TargetCandidatesTest, TheSearchDrawsAFormationPerAttemptAndSkipsThoseOutOfReachOrWithoutCommander) {
    Formation* far = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(17, 5), false);
    Formation* near = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(13, 29), false);
    // Attempt 1 draws index 0 (out of reach), attempt 2 index 1.
    QueueDraws({0, 1});
    sub->SearchTargetEnemyCandidates();
    EXPECT_EQ(core::MyRandom::Index(), 2);
    EXPECT_EQ(sub->checkingEnemyFormation, near);
    ASSERT_FALSE(Candidates().empty());
    EXPECT_EQ(Candidates()[0], near->WB());

    // A formation whose commander has fallen is dropped without taking anyone.
    sub->targetEnemyCandidates.Clear();
    near->WB()->FleeOrBeKilled(false);
    sub->checkingEnemyFormation = near;
    sub->checkingEnemySubIndex = 0;
    sub->SearchTargetEnemyCandidates();
    EXPECT_EQ(sub->checkingEnemyFormation, nullptr);
    EXPECT_TRUE(Candidates().empty());
    (void)far;
    UseCountingSeeds();
}

TEST_F(TargetCandidatesTest, TheReviewWalksDownFromADrawnIndexDroppingDepartedAndEndedEntries) {
    struct Case {
        int32_t drawn;
        int32_t expectedLeft;
    };
    // 60 entries, all gone: the walk from the drawn start removes at most 50.
    for (const Case& c : {Case{59, 10}, Case{5, 54}}) {
        sub->targetEnemyCandidates.Clear();
        fakes.clear();
        for (int i = 0; i < 60; ++i) sub->targetEnemyCandidates.Add(&Fake(WarPos(0, 0), i % 2 == 0));
        QueueDraws({c.drawn});
        sub->ReviewTargetEnemyCandidates();
        EXPECT_EQ(core::MyRandom::Index(), 1);
        EXPECT_EQ(sub->targetEnemyCandidates.size, c.expectedLeft) << c.drawn;
    }
    UseCountingSeeds();
    // Entries in reach and alive stay; a one-entry list draws nothing.
    sub->targetEnemyCandidates.Clear();
    sub->targetEnemyCandidates.Add(&Fake(archers->CurPos() + WarPos(0, -4)));
    int32_t start = core::MyRandom::Index();
    sub->ReviewTargetEnemyCandidates();
    EXPECT_EQ(DrawsSince(start), 0);
    EXPECT_EQ(sub->targetEnemyCandidates.size, 1);
}

TEST_F(TargetCandidatesTest, TroopsPickFromTheCandidatesRoundRobinWithoutAdvancingOnSuccess) {
    WarPos at(17, 31);
    FakeUnit& ended = Fake(at + WarPos(0, -1), true);
    FakeUnit& farOne = Fake(at + WarPos(0, -5));
    FakeUnit& nearOne = Fake(at + WarPos(0, -3));
    for (FakeUnit* unit : {&ended, &farOne, &nearOne}) sub->targetEnemyCandidates.Add(unit);

    // The ended entry is removed (the last entry takes its place and is looked at next).
    battle::IAttackableItem* focus = nullptr;
    sub->TryToGetBestATKTargetForUnit(focus, at, 5);
    EXPECT_EQ(focus, &nearOne);
    EXPECT_EQ(Candidates(), (std::vector<battle::IAttackableItem*>{&nearOne, &farOne}));
    EXPECT_EQ(sub->checkingEnemyCandidiateIndex, 0);
    // The next troop looks at the same entry first.
    battle::IAttackableItem* second = nullptr;
    sub->TryToGetBestATKTargetForUnit(second, at, 5);
    EXPECT_EQ(second, &nearOne);

    // With a focus at distance 3, an entry as near does not replace it; only a nearer one would.
    battle::IAttackableItem* kept = &farOne;
    sub->TryToGetBestATKTargetForUnit(kept, at, 3);
    EXPECT_EQ(kept, &farOne);
    // Eight looks over two entries: the index ends past the end, to wrap at the next look.
    EXPECT_EQ(sub->checkingEnemyCandidiateIndex, 2);

    // At most 8 looks: a list of 10 entries out of range leaves the index at 8.
    sub->targetEnemyCandidates.Clear();
    sub->checkingEnemyCandidiateIndex = 0;
    for (int i = 0; i < 10; ++i) sub->targetEnemyCandidates.Add(&Fake(at + WarPos(0, -5)));
    battle::IAttackableItem* none = nullptr;
    sub->TryToGetBestATKTargetForUnit(none, at, 4);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(sub->checkingEnemyCandidiateIndex, 8);
}

TEST_F(TargetCandidatesTest, ALongRangeTroopTakesItsFocusFromTheCandidates) {
    Troop* archer = LiveTroops(*archers)[0];
    archers->StepTargetPos = archers->CurPos();
    archer->nextAttackTick = 0;
    FakeUnit& target = Fake(archer->CurPos + WarPos(0, -4));
    target.On(*scene);
    // On the grid but not a candidate: the long-range troop does not see it by itself.
    SetTick(1);
    archer->Update_OnTick(1);
    EXPECT_EQ(archer->curFocusAttackableItem, nullptr);
    sub->targetEnemyCandidates.Add(&target);
    SetTick(2);
    archer->Update_OnTick(2);
    EXPECT_EQ(archer->curFocusAttackableItem, &target);
    EXPECT_EQ(hooks.sounds.attacks, std::vector<bool>{false});
    EXPECT_EQ(hooks.particles.Count(data::WarParticleType::LR_ATK), 1);
    scene->RemoveAttackableItemFromScenePos(&target, target.pos.Row, target.pos.Col);
}

}  // namespace
