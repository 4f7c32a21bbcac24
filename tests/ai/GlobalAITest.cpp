/*
 * Checks how one side's AI draws its temperament, hands its formations to groups over time, and
 * scores and picks enemy targets. Apart from the small closeness table, the tests deploy
 * formations first, then make a side and call its update or scoring methods directly with chosen
 * ticks. Randomness comes from the shared decision stream, which some tests reseed to repeat a
 * draw exactly. The scoring tests overwrite drawn fields and formation weights with fixed numbers,
 * so that the expected marks can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "AIBattleFixture.h"

using namespace aitest;
using ai::GlobalAI;
using ai::GroupAI;

namespace {

class GlobalAITest : public AIBattleTest {
protected:
    int32_t Now() const { return ticks.CurTick(); }
    // Hands out the manager's own list by reference, not a copy, so a comparison sees its present
    // order.
    static core::MFList<Formation*>& SideList(bool isPlayer) {
        return battle::FormationManager::Instance().GetFriendFormationList(isPlayer);
    }
};

TEST_F(GlobalAITest, TheTemperamentIsDrawnInItsRangesAndTheFirstGroupsWaitFiveToThirtyTicks) {
    StartThreeOnThree();
    std::set<int32_t> safeDists;
    std::set<bool> favourites;
    std::set<int32_t> delays;
    // Seeding just before the side is made ties its draws to the seed. Over 300 seeds the sets
    // should collect each possible value, so the checks after the loop show that the ends of a
    // range are reached as well as not passed.
    for (uint64_t seed = 0; seed < 300; ++seed) {
        platform::EngineRandom::Decisions().Seed(seed);
        auto side = MakeSide(false);
        EXPECT_FALSE(side->IsPlayer());
        safeDists.insert(side->SafeDist());
        favourites.insert(side->favouriteAdv);
        EXPECT_GE(side->safeDistFactor, 0.0f);
        EXPECT_LE(side->safeDistFactor, 0.2f);
        EXPECT_GE(side->favouriteFactor, 0.0f);
        EXPECT_LE(side->favouriteFactor, 0.2f);
        // The field holds an absolute tick, so the present tick is taken off to leave the delay
        // itself.
        delays.insert(side->nextUpdateGroupsTick - Now());
        EXPECT_EQ(side->Groups.size, 0);
    }
    EXPECT_EQ(safeDists, (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(favourites.size(), 2u);
    EXPECT_EQ(*delays.begin(), 5);
    EXPECT_EQ(*delays.rbegin(), 30);
}

TEST_F(GlobalAITest, GroupsAppearOneATickInListOrderOnceTheFirstDelayHasPassed) {
    const std::vector<TroopType> five(5, TroopType::CMD_SWORDSMAN_1);
    Start(five, five);
    auto side = MakeSide(false);
    // Kept in a local because later updates move the field on to the next search.
    const int32_t first = side->nextUpdateGroupsTick;
    // Stops one short of the drawn tick, which is itself the first on which a group may appear.
    for (int32_t tick = Now(); tick < first; ++tick) {
        side->Update(tick);
        EXPECT_EQ(side->Groups.size, 0) << tick;
    }
    for (int32_t k = 0; k < 5; ++k) {
        side->Update(first + k);
        ASSERT_EQ(side->Groups.size, k + 1);
        // Slot k of the groups must match slot k of the side's formation list: each search takes
        // the first formation not yet covered.
        EXPECT_EQ(side->Groups[k]->MainFor(), SideList(false)[k]);
        EXPECT_EQ(side->Groups[k]->globalAI, side.get());
    }
    // Everything is covered: the search rests for 5 to 15 ticks.
    side->Update(first + 5);
    EXPECT_EQ(side->Groups.size, 5);
    // The search that found nothing ran at first + 5, so a rest of 5 to 15 ticks ends between
    // first + 10 and first + 20.
    EXPECT_GE(side->nextUpdateGroupsTick, first + 10);
    EXPECT_LE(side->nextUpdateGroupsTick, first + 20);
    for (GroupAI* group : side->Groups) EXPECT_FALSE(group->MainFor()->IsPlayer());
}

TEST_F(GlobalAITest, AGroupWhoseFormationEndedGoesInThatUpdateAndItsFormationGetsNoOther) {
    StartThreeOnThree();
    auto side = MakeSide(false);
    // Makes the search due at once instead of after its random delay, so ticks 2, 3 and 4 add one
    // group each.
    side->nextUpdateGroupsTick = 0;
    for (int32_t tick = 2; tick < 5; ++tick) side->Update(tick);
    ASSERT_EQ(side->Groups.size, 3);
    Formation* gone = side->Groups[1]->MainFor();
    gone->Dismiss();

    // Every group has left massing by tick 11 (deployed at tick 1, at most nine ticks of it).
    side->Update(11);
    ASSERT_EQ(side->Groups.size, 2);
    // Runs through several more searches, which rest at most 15 ticks, so an ended formation
    // picked up again would show as a third group.
    for (int32_t tick = 12; tick < 60; ++tick) {
        side->Update(tick);
        ASSERT_EQ(side->Groups.size, 2);
        for (GroupAI* group : side->Groups) {
            EXPECT_NE(group->MainFor(), gone);
            EXPECT_FALSE(group->IsEnd());
        }
    }
}

TEST_F(GlobalAITest, TargetScoreWeighsStrengthClosenessAndFavouriteKinds) {
    // Player formations: swordsmen 0, longbowmen 1, crossbowmen 2; the scoring side is the
    // opponent's, its main formation swordsmen (who favour crossbowmen).
    StartThreeOnThree();
    auto side = MakeSide(false);
    side->safeDist = 4;
    side->safeDistFactor = 0.1f;
    side->favouriteFactor = 0.15f;
    const auto& favourites = Form(100)->TroopKind().FavoriteTargetList;

    // The expected mark is mainWeight - targetWeight, plus the closeness (safeDist - gap) *
    // safeDistFactor * distARFactor held between -1 and 1, plus favouriteFactor where it applies.
    // At cols 9 the gap is 6, so equal weights give (4 - 6) * 0.1 = -0.2.
    struct Case {
        const char* name;
        int32_t targetItem;
        float mainWeight;
        float targetWeight;
        int32_t cols;  // between the two single cells; the gap is cols - 3, at least 0
        float distARFactor;
        bool favouriteAdv;
        int32_t mainUnits;  // -1: all its troops
        float expected;
    };
    const Case cases[] = {
        {"equal, touching: the whole closeness bonus", 0, 1.0f, 1.0f, 3, 1.0f, true, -1, 0.4f},
        {"a weaker target", 0, 1.2f, 0.6f, 3, 1.0f, true, -1, 1.0f},
        {"two cells past the safe distance", 0, 1.0f, 1.0f, 9, 1.0f, true, -1, -0.2f},
        {"far away: closeness bottoms out at -1", 0, 1.0f, 1.0f, 23, 1.0f, true, -1, -1.0f},
        {"a slow shooter's closeness is capped at +1", 0, 1.0f, 1.0f, 3, 3.0f, true, -1, 1.0f},
        {"a shooter's closeness at a gap of 2", 0, 1.0f, 1.0f, 5, 1.5f, true, -1, 0.3f},
        {"a favourite kind", 2, 1.0f, 1.0f, 3, 1.0f, true, -1, 0.55f},
        {"a favourite kind on a side that gives no bonus", 2, 1.0f, 1.0f, 3, 1.0f, false, -1, 0.4f},
        {"a favourite kind for a commander without troops", 2, 1.0f, 1.0f, 3, 1.0f, true, 0, 0.4f},
    };
    Formation* main = Form(100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Formation* target = Form(c.targetItem);
        main->CurActiveFPosRect = Cell(10, 10);
        target->CurActiveFPosRect = Cell(10, 10 + c.cols);
        main->CurFPWeight = c.mainWeight;
        target->CurFPWeight = c.targetWeight;
        // Zero troops leaves only the commander, for whom the troop kind's favourites do not
        // count: the mark stays 0.4 instead of 0.55.
        main->CurUnitStrength = c.mainUnits < 0 ? main->TotalUnitStrength() : c.mainUnits;
        side->favouriteAdv = c.favouriteAdv;
        // This side has no groups yet, so the last argument, the surround limit, has no attackers
        // to weigh.
        EXPECT_NEAR(side->CalTargetMark(*main, *target, c.distARFactor, favourites, 2.0f), c.expected, 1e-5f);
    }
}

TEST_F(GlobalAITest, ATargetAlreadySurroundedBeyondTheSurroundFactorLosesTheAttackersShare) {
    StartThreeOnThree();
    auto side = MakeSide(false);
    // Real groups are needed here, because the attackers are counted through the side's group
    // list.
    side->nextUpdateGroupsTick = 0;
    for (int32_t tick = 2; tick < 5; ++tick) side->Update(tick);
    ASSERT_EQ(side->Groups.size, 3);

    Formation* target = Form(0);
    // Sharing one cell makes the gap 0; with the equal weights set below, the mark before any
    // crowding is 0.
    for (Formation* f : {Form(0), Form(100), Form(101), Form(102)}) f->CurActiveFPosRect = Cell(10, 10);
    side->safeDist = 0;  // no closeness term
    side->favouriteAdv = false;
    target->CurFPWeight = 1.0f;
    Form(100)->CurFPWeight = 1.0f;
    Form(101)->CurFPWeight = Form(102)->CurFPWeight = 0.75f;
    // Every group goes for the swordsmen, the asking formation's own group too.
    for (GroupAI* group : side->Groups) group->targetFor = target;
    const auto& favourites = Form(100)->TroopKind().FavoriteTargetList;
    const float base = 0.0f;
    // The two others bring 1.5 times the target's weight; the asker's own 1.0 does not count
    // (with it the share would be 2.5).
    EXPECT_NEAR(side->CalTargetMark(*Form(100), *target, 1.0f, favourites, 1.4f), base - 1.5f, 1e-5f);
    // A share equal to the limit is not beyond it, so 1.5 costs nothing, while a limit of 1.4
    // costs the whole 1.5 and not just the excess.
    EXPECT_NEAR(side->CalTargetMark(*Form(100), *target, 1.0f, favourites, 1.5f), base, 1e-5f);
    EXPECT_NEAR(side->CalTargetMark(*Form(100), *target, 1.0f, favourites, 2.0f), base, 1e-5f);
    // Groups going elsewhere do not crowd it.
    side->Groups[0]->targetFor = Form(1);
    side->Groups[1]->targetFor = Form(1);
    side->Groups[2]->targetFor = Form(1);
    EXPECT_NEAR(side->CalTargetMark(*Form(100), *target, 1.0f, favourites, 1.0f), base, 1e-5f);
}

TEST_F(GlobalAITest, ClosenessCountsMoreForSlowShooters) {
    struct Case {
        bool isLR;
        int32_t ticksPerGrid;
        float expected;
    };
    // Melee troops stay at 1 however slow they are. Shooters get 1.5 up to 6 ticks a cell, and the
    // slower ones listed gain a half per extra tick: 7 gives 2, 9 gives 3.
    const Case cases[] = {
        {false, 9, 1.0f}, {true, 2, 1.5f}, {true, 6, 1.5f}, {true, 7, 2.0f}, {true, 9, 3.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GlobalAI::CalDistARFactor(c.isLR, c.ticksPerGrid), c.expected)
            << c.isLR << " " << c.ticksPerGrid;
}

TEST_F(GlobalAITest, TargetTiesKeepTheCurrentTargetThenTheFirstInShuffledOrder) {
    StartThreeOnThree();
    auto side = MakeSide(false);
    side->favouriteAdv = false;
    Formation* main = Form(100);
    main->CurActiveFPosRect = Cell(10, 14);
    // Same cell and same weight give the three enemies equal marks, so the tie rule alone decides.
    for (int32_t item : {0, 1, 2}) {
        Form(item)->CurActiveFPosRect = Cell(10, 10);
        Form(item)->CurFPWeight = 1.0f;
    }
    auto& decisions = platform::EngineRandom::Decisions();
    std::set<Formation*> firsts;
    for (uint64_t seed = 0; seed < 40; ++seed) {
        decisions.Seed(seed);
        // The shuffle works on a copy, which leaves the manager's list in its own order.
        core::MFList<Formation*> shuffled = battle::FormationManager::Instance().GetEnemyFormationList(false);
        shuffled.Shuffle_EngineRandomMath(decisions);
        // The shuffle above used up draws, so the stream is set back for the update to make the
        // same ones.
        decisions.Seed(seed);
        Formation* chosen = side->UpdateTarget(main, nullptr);
        EXPECT_EQ(chosen, shuffled[0]) << seed;
        firsts.insert(chosen);
        EXPECT_EQ(side->UpdateTarget(main, Form(2)), Form(2)) << seed;
    }
    EXPECT_EQ(firsts.size(), 3u) << "the order is the decision stream's shuffle";

    // A strictly better enemy beats the current target; an ended current target counts for none.
    Form(1)->CurFPWeight = 0.5f;
    // Halving the weight lifts that enemy's mark 0.5 above the tie.
    EXPECT_EQ(side->UpdateTarget(main, Form(2)), Form(1));
    Form(1)->Dismiss();
    Form(2)->Dismiss();
    // The current target has ended, so passing it must not keep it; one live enemy is left.
    EXPECT_EQ(side->UpdateTarget(main, Form(2)), Form(0));
    Form(0)->Dismiss();
    EXPECT_EQ(side->UpdateTarget(main, Form(0)), nullptr);
    EXPECT_EQ(side->UpdateTarget(main, nullptr), nullptr);
}

}  // namespace
