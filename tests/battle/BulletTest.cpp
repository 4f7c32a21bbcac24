/*
 * Fires bullets through the manager and checks when they arrive, whom they hit and in what order,
 * and which effects they show. A test makes a tick current with AtTick, fires from it, and then
 * calls the per-tick bullet update by hand with a later tick; one test runs the real frame loop
 * instead. The fake units write into one shared list of hits, so its order reveals how cells and
 * bullets are walked. Bullets that have arrived leave the fired list and return to the pool, which
 * the last tests count and reuse.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "battle/BattleFakes.h"
#include "battle/BulletsManager.h"
#include "battle/TickManager.h"
#include "battle/WarScene.h"
#include "battle/WarUtils.h"
#include "core/ClientEventManager.h"
#include "core/MyCoroutineManager.h"
#include "core/MyRandom.h"
#include "support/RecordingBulletEffects.h"

namespace battle {

using core::WarPos;
namespace {

using data::BulletAttackType;
using data::BulletType;
using data::WarParticleType;
using testing::FakeUnit;
using testing::Hit;
using Effects = testsupport::RecordingBulletEffects;

// The defaults describe a kind without effects, so a caller names only what differs. Speed is in
// cells per tick: a rock at speed 3 needs 2 ticks for 6 cells, plus the one tick that a shot
// always costs.
BulletData Kind(BulletType type, BulletAttackType attack, int32_t speed,
                WarParticleType fly = WarParticleType::NONE, WarParticleType hit = WarParticleType::NONE,
                float hitLive = 0.0f, float scaleX = 1.0f, float scaleY = 1.0f) {
    BulletData data;
    data.MType = type;
    data.AType = attack;
    data.HSpeed = speed;
    data.FlyEffect = fly;
    data.HitEffect = hit;
    data.HitEffectLive = hitLive;
    data.FlyEffectScaleX = scaleX;
    data.FlyEffectScaleY = scaleY;
    return data;
}

// Melee (speed 1, first enemy), arrows (speed 2, whole cell, flying effect), rocks (speed 3,
// area, both effects) and a kind whose attack byte names no attack.
const BulletType MELEE = BulletType::NORMAL_SINGLE;
const BulletType ARROW = BulletType::NORMAL_SINGLE_ARROW_T_BOW;
const BulletType ROCK = BulletType::NORMAL_RANGE_GRIDS_ROCK;
const BulletType ODD = BulletType::NORMAL_SINGLE_WITCH;

// Gives each test its own scene, tick manager and loaded bullet manager. The coroutine and random
// managers are static and outlive a test, so SetUp has to reset them explicitly.
class BulletFixture : public ::testing::Test {
protected:
    void SetUp() override {
        core::MyCoroutineManager::Reset();
        // A fixed seed table read from index 0 makes the random draws the same in each run. Entry
        // 15, for example, is 15 * 71 = 1065, reduced to 65.
        std::vector<int32_t> seeds(100);
        for (int32_t i = 0; i < 100; ++i) seeds[static_cast<size_t>(i)] = (i * 71) % 1000;
        core::MyRandom::SetSeeds(seeds);
        core::MyRandom::ResetIndex(0);
        tm.Reset();
        tm.ApplyWarDatas(parts, bus);
        scene.InitScenePosInfos();
        const std::vector<BulletData> kinds = {
            Kind(MELEE, BulletAttackType::NORMAL_SINGLE, 1),
            Kind(ARROW, BulletAttackType::SINGLE_GRID, 2, WarParticleType::BULLET_ARROW_T_BOW,
                 WarParticleType::NONE, 0.0f, 1.5f, 0.5f),
            Kind(ROCK, BulletAttackType::RANGE_GRIDS, 3, WarParticleType::BULLET_ROCK,
                 WarParticleType::BULLET_BOOM_ROCK, 0.8f),
            Kind(ODD, static_cast<BulletAttackType>(7), 1, WarParticleType::NONE,
                 WarParticleType::BULLET_WITCH, 0.3f),
        };
        // The kinds are written out as records and read back, so the tests run on data that has
        // passed through the loader.
        manager.LoadDatas(BulletsManager::WriteRecords(kinds), "test bullets");
        manager.SetBulletEffects(&effects);
        // Reset has to come before ApplyWarDatas: it empties the pool, while ApplyWarDatas fills
        // it. The other way round, the first shot of a test would have to grow the pool.
        manager.Reset();
        manager.ApplyWarDatas(tm, &scene);
    }
    void TearDown() override { core::MyCoroutineManager::Reset(); }

    // Makes `tick` the current tick, as its start would.
    void AtTick(int32_t tick) { tm.TryToProcessTick_OnWarUpdating(tick); }
    // Fires from the centre of one cell to another in the current tick, with hit rate 900 and
    // critical chance 50, which the reuse test reads back. The height 57.7 is only an input; the
    // effects test expects BULLET_POS_Z in its place.
    Bullet* Fire(BulletType type, WarPos from, WarPos to, bool isPlayer = true, int32_t radius = 0,
                 int32_t attack = 10) {
        return manager.CreateBullet(type, attack, radius, 900, 50, from,
                                    scene.ConvertScenePosToWorldPos(from.Row, from.Col, 57.7f), to,
                                    scene.ConvertScenePosToWorldPos(to.Row, to.Col, 57.7f), isPlayer);
    }
    // Creates a unit that reports to the shared hit list and puts it into the scene. Units
    // entering the same cell keep their order of creation, which the tests on hit order depend on.
    FakeUnit& Unit(const std::string& name, bool isPlayer, WarPos pos) {
        units.push_back(std::make_unique<FakeUnit>(name, isPlayer, pos));
        units.back()->hits = &hits;
        return units.back()->On(scene);
    }
    std::vector<std::string> HitNames() const {
        std::vector<std::string> names;
        for (const Hit& h : hits) names.push_back(h.unit);
        return names;
    }

    TickManager tm;
    testing::RecordingTickParticipants parts;
    core::ClientEventManager bus;
    WarScene scene;
    BulletsManager manager;
    Effects effects;
    // The scene refers to units by address, so they are allocated singly: growing this vector
    // moves the pointers, not the units, and references returned by Unit stay valid.
    std::vector<std::unique_ptr<FakeUnit>> units;
    std::vector<Hit> hits;
};

using Names = std::vector<std::string>;

// Distance is the larger of the row and column differences, and the division drops its remainder.
// The arrow from (5, 5) to (10, 3) covers 5 cells at speed 2: 5 / 2 = 2, plus 1 gives 3 ticks. A
// shot into its own cell still takes one tick.
TEST_F(BulletFixture, TravelTimeIsDistanceOverSpeedPlusOneTicksFromTheFiringTick) {
    struct Case {
        BulletType type;
        WarPos from, to;
        int32_t cost;
    };
    const Case cases[] = {
        {MELEE, {5, 5}, {5, 5}, 1}, {MELEE, {5, 5}, {6, 6}, 2}, {ARROW, {5, 5}, {10, 3}, 3},
        {ROCK, {5, 5}, {2, 8}, 2},  {ROCK, {5, 5}, {13, 1}, 3}, {MELEE, {5, 5}, {5, 13}, 9},
    };
    // Cases start 20 ticks apart, more than the longest flight of 9, so one case is over before
    // the next begins.
    int32_t tick = 10;
    for (const Case& c : cases) {
        hits.clear();
        Unit("target", false, c.to);
        AtTick(tick);
        Bullet* bullet = Fire(c.type, c.from, c.to);
        EXPECT_EQ(bullet->CostTicksCount(), c.cost);
        EXPECT_EQ(bullet->ExpectedHitTick(), tick + c.cost);
        // One tick before the due tick even a full pass must leave the bullet flying.
        manager.UpdateBulletsFSM_PerTick(tick + c.cost - 1, true);
        EXPECT_TRUE(hits.empty()) << "early at cost " << c.cost;
        EXPECT_FALSE(bullet->IsEnd());
        manager.UpdateBulletsFSM_PerTick(tick + c.cost, true);
        EXPECT_EQ(HitNames(), Names{"target"}) << "cost " << c.cost;
        EXPECT_TRUE(bullet->IsEnd());
        EXPECT_EQ(manager.FiredBulletCount(), 0);
        // The unit object lives until the fixture ends, so it is taken out of its cell by hand to
        // keep it away from later cases.
        scene.RemoveAttackableItemFromScenePos(units.back().get(), c.to.Row, c.to.Col);
        tick += 20;
    }
}

TEST_F(BulletFixture, ABulletFiredByAFormationArrivesInALaterTicksBulletSteps) {
    Unit("target", false, {4, 5});
    std::vector<int32_t> hitTicks;
    units.back()->onHit = [&](FakeUnit&) { hitTicks.push_back(tm.CurTick()); };
    parts.onFormations = [&](int32_t tick, bool camp) {
        if (tick == 3 && camp) Fire(MELEE, {4, 4}, {4, 5});  // adjacent, speed 1: two ticks
    };
    // Connects the tick manager's bullet step to the real manager, so the shot from tick 3 is
    // settled by the normal sequence of steps: 3 + 2 = 5.
    parts.onBullets = [&](int32_t tick, bool isFull) { manager.UpdateBulletsFSM_PerTick(tick, isFull); };
    // The frame limit ends the loop even if the ticks stop advancing. Running on to tick 7 leaves
    // room to notice a second hit after tick 5.
    for (int frame = 0; frame < 200 && tm.CurTick() < 7; ++frame) {
        core::MyCoroutineManager::Update(0.1f);
        if (tm.UpdateTimeInfos_PerFrame(0.1f)) tm.OnWarUpdate_Update();
    }
    EXPECT_EQ(hitTicks, std::vector<int32_t>{5});
}

TEST_F(BulletFixture, SingleHitsTheFirstEnemyOfTheCellAndGridHitsEveryEnemyLastFirst) {
    Unit("friend", true, {8, 8});
    Unit("first", false, {8, 8});
    Unit("second", false, {8, 8});
    AtTick(1);
    Bullet* melee = Fire(MELEE, {8, 7}, {8, 8});
    manager.UpdateBulletsFSM_PerTick(3, true);
    // The friend entered the cell first but is skipped, because only units hostile to the firing
    // side count. The direction below is target minus source: (8, 8) - (8, 7) = (0, 1).
    EXPECT_EQ(HitNames(), Names{"first"});
    EXPECT_EQ(hits[0].bulletDir, WarPos(0, 1));
    EXPECT_EQ(hits[0].attack, 10);
    EXPECT_TRUE(melee->IsEnd());

    hits.clear();
    Fire(ARROW, {8, 2}, {8, 8});
    // The arrow was due in tick 1 + 6 / 2 + 1 = 5. An update with a later tick still settles it,
    // so tests need not hit the due tick exactly.
    manager.UpdateBulletsFSM_PerTick(10, true);
    EXPECT_EQ(HitNames(), (Names{"second", "first"}));

    // The opponent's bullet into the same cell hits only the player's unit.
    hits.clear();
    Fire(ARROW, {8, 2}, {8, 8}, false);
    manager.UpdateBulletsFSM_PerTick(10, true);
    EXPECT_EQ(HitNames(), Names{"friend"});
}

TEST_F(BulletFixture, AreaAttacksWalkTheClippedSquareColumnsOuterAndKnockAwayFromTheCentre) {
    for (WarPos cell : {WarPos(0, 0), WarPos(1, 0), WarPos(0, 1), WarPos(1, 1), WarPos(2, 2)})
        Unit(std::to_string(cell.Row) + "," + std::to_string(cell.Col), false, cell);
    AtTick(1);
    Fire(ROCK, {3, 6}, {0, 0}, true, 1);  // distance 6, speed 3: arrives in tick 4
    manager.UpdateBulletsFSM_PerTick(4, true);
    // Radius 1 around (0, 0) would span rows and columns -1 to 1; clipping leaves 0 to 1. The row
    // runs fastest, so (1,0) comes before (0,1), and the unit at (2,2) is out of reach.
    EXPECT_EQ(HitNames(), (Names{"0,0", "1,0", "0,1", "1,1"}));
    ASSERT_EQ(hits.size(), 4u);
    // The direction is the victim's cell minus the centre, not the flight direction, so a unit in
    // the centre cell gets a zero direction.
    EXPECT_EQ(hits[0].bulletDir, WarPos(0, 0));
    EXPECT_EQ(hits[1].bulletDir, WarPos(1, 0));
    EXPECT_EQ(hits[2].bulletDir, WarPos(0, 1));
    EXPECT_EQ(hits[3].bulletDir, WarPos(1, 1));
}

TEST_F(BulletFixture, DamageIsSettledAgainstWhoeverStandsInTheTargetCellOnArrival) {
    FakeUnit& leaver = Unit("leaver", false, {6, 6});
    AtTick(1);
    Fire(ARROW, {6, 1}, {6, 6});  // arrives in tick 4
    // The intended victim steps aside and another unit steps in while the arrow flies. The bullet
    // remembers a cell and not a unit, so the newcomer is hit.
    leaver.StepTo(scene, {6, 7});
    FakeUnit& comer = Unit("comer", false, {5, 6});
    comer.StepTo(scene, {6, 6});
    manager.UpdateBulletsFSM_PerTick(4, true);
    EXPECT_EQ(HitNames(), Names{"comer"});
}

TEST_F(BulletFixture, UnitsLeavingTheCellWhileHitDoNotDisturbTheWalk) {
    for (BulletType type : {ARROW, ROCK}) {
        hits.clear();
        for (const char* name : {"a", "b", "c"}) {
            FakeUnit& unit = Unit(name, false, {20, 20});
            // The callback shrinks the cell's list in the middle of the walk. Going from last to
            // first keeps the entries still to be visited in place, so c, b and a are each hit
            // once.
            unit.onHit = [this](FakeUnit& self) {  // dies: leaves its cell at once
                scene.RemoveAttackableItemFromScenePos(&self, self.pos.Row, self.pos.Col);
            };
        }
        AtTick(1);
        Fire(type, {20, 18}, {20, 20}, true, 1);
        manager.UpdateBulletsFSM_PerTick(5, true);
        EXPECT_EQ(HitNames(), (Names{"c", "b", "a"})) << data::EnumName(type);
        EXPECT_EQ(scene.GetEnemyCountInPos(true, 20, 20), 0);
    }
}

TEST_F(BulletFixture, TargetsOffTheGridAndUnknownAttackKindsSettleNothing) {
    Unit("edge", false, {0, 3});
    AtTick(1);
    // Row -1 and row 35 lie just outside the grid. Both shots must end without reading a cell
    // there.
    Fire(MELEE, {0, 3}, {-1, 3});
    Fire(ARROW, {34, 0}, {35, 0});
    // Here the target cell is valid and holds an enemy, so the missing hit can come only from the
    // attack value 7, which matches no known attack.
    Fire(ODD, {1, 3}, {0, 3});
    manager.UpdateBulletsFSM_PerTick(5, true);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(manager.FiredBulletCount(), 0);
    // The odd kind still shows its hit effect (the arrow's flying effect came first).
    ASSERT_EQ(effects.calls.size(), 2u);
    EXPECT_EQ(effects.calls[1].kind, Effects::Call::Kind::Hit);
    EXPECT_EQ(effects.calls[1].particleType, WarParticleType::BULLET_WITCH);
}

TEST_F(BulletFixture, EffectsFlyWithTheBulletAndMarkItsArrival) {
    Unit("target", false, {10, 16});
    AtTick(1);
    std::size_t effectsAtHit = 0;
    units.back()->onHit = [&](FakeUnit&) { effectsAtHit = effects.calls.size(); };
    Bullet* rock = Fire(ROCK, {10, 10}, {10, 16}, true, 2);  // distance 6, speed 3: 3 ticks
    ASSERT_EQ(effects.calls.size(), 1u);
    // Copied rather than referenced, because the hit effect is appended to the same vector later
    // and may move its elements.
    const Effects::Call fly = effects.calls[0];
    EXPECT_EQ(fly.kind, Effects::Call::Kind::Fly);
    EXPECT_EQ(fly.particleType, WarParticleType::BULLET_ROCK);
    EXPECT_FLOAT_EQ(fly.startWorldPos.z, WarUtils::BULLET_POS_Z);
    EXPECT_FLOAT_EQ(fly.endWorldPos.z, WarUtils::BULLET_POS_Z);
    EXPECT_FLOAT_EQ(rock->SourceWorldPos().z, WarUtils::BULLET_POS_Z);
    EXPECT_FLOAT_EQ(fly.endWorldPos.x, scene.ConvertScenePosToWorldPos(10, 16, 0.0f).x);
    // Three ticks of flight at 0.2 seconds each, so the flying effect lasts as long as the bullet
    // does.
    EXPECT_NEAR(fly.live, 0.6f, 1e-6f);
    const platform::Quat towardRight = WarUtils::GetQuaternionByDir(platform::Vec2(1.0f, 0.0f));
    EXPECT_NEAR(fly.rotation.z, towardRight.z, 1e-6f);
    EXPECT_NEAR(fly.rotation.w, towardRight.w, 1e-6f);

    manager.UpdateBulletsFSM_PerTick(4, true);
    ASSERT_EQ(effects.calls.size(), 2u);
    const Effects::Call hit = effects.calls[1];
    EXPECT_EQ(hit.kind, Effects::Call::Kind::Hit);
    EXPECT_EQ(hit.particleType, WarParticleType::BULLET_BOOM_ROCK);
    EXPECT_FLOAT_EQ(hit.startWorldPos.x, fly.endWorldPos.x);
    EXPECT_FLOAT_EQ(hit.startWorldPos.y, fly.endWorldPos.y);
    EXPECT_FLOAT_EQ(hit.startWorldPos.z, WarUtils::BULLET_BOOM_POS_Z);
    EXPECT_FLOAT_EQ(hit.live, 0.8f);
    EXPECT_FLOAT_EQ(hit.scaleX, 6.0f);  // (2 x 2 + 1) cells of 1.2
    EXPECT_EQ(effectsAtHit, 2u);        // the mark shows before the attack settles

    // A kind without effects shows none; the arrow shows only its flying one.
    effects.calls.clear();
    Fire(MELEE, {10, 15}, {10, 16});
    Fire(ARROW, {10, 12}, {10, 16});
    // Both shots left in tick 1 and are due in ticks 3 and 4, so this one update settles them
    // together.
    manager.UpdateBulletsFSM_PerTick(9, true);
    ASSERT_EQ(effects.calls.size(), 1u);
    EXPECT_EQ(effects.calls[0].particleType, WarParticleType::BULLET_ARROW_T_BOW);
    EXPECT_FLOAT_EQ(effects.calls[0].scaleX, 1.5f);
    EXPECT_FLOAT_EQ(effects.calls[0].scaleY, 0.5f);
}

TEST_F(BulletFixture, TheFirstPassCoversTheFrontHalfAndExaminesBulletsSwappedIn) {
    // The letter gives the row, three rows apart: A stands in row 0, B in 3, C in 6 and D in 9,
    // all in column 30.
    for (const char* name : {"A", "B", "C", "D"})
        Unit(name, false, {static_cast<int32_t>(name[0] - 'A') * 3, 30});
    AtTick(1);
    Fire(MELEE, {0, 30}, {0, 30});  // A: due in tick 2
    Fire(MELEE, {3, 22}, {3, 30});  // B: distance 8, due in tick 10
    Fire(MELEE, {6, 30}, {6, 30});  // C: due in tick 2
    Fire(MELEE, {9, 30}, {9, 30});  // D: due in tick 2
    // n = 4, m = 2: A ends and D takes its place, D ends and C takes it, C ends; then B.
    manager.UpdateBulletsFSM_PerTick(2, false);
    // The list shrinks from [A, B, C, D] to [D, B, C], [C, B] and then [B], all at index 0. Moving
    // on after a removal would have missed D and C.
    EXPECT_EQ(HitNames(), (Names{"A", "D", "C"}));
    ASSERT_EQ(manager.FiredBulletCount(), 1);
    EXPECT_EQ(manager.FiredBullets().buffer[0]->TargetPos(), WarPos(3, 30));

    // Only the front half: a due bullet at the back waits for the full pass.
    hits.clear();
    AtTick(5);
    Fire(MELEE, {6, 29}, {6, 30});  // C again: due in tick 7; list is now [B, C]
    // With two bullets the half pass covers 2 / 2 = 1 entry, which is B, not due until tick 10.
    manager.UpdateBulletsFSM_PerTick(7, false);
    EXPECT_TRUE(hits.empty());
    manager.UpdateBulletsFSM_PerTick(7, true);
    EXPECT_EQ(HitNames(), Names{"C"});

    // A single bullet: the half pass (1 / 2 = 0) does nothing, the full pass settles it.
    hits.clear();
    manager.UpdateBulletsFSM_PerTick(10, false);
    EXPECT_TRUE(hits.empty());
    manager.UpdateBulletsFSM_PerTick(10, true);
    EXPECT_EQ(HitNames(), Names{"B"});
}

TEST_F(BulletFixture, ThePoolIsFilledPerBattleGrowsByTenAndTakesBulletsBack) {
    EXPECT_EQ(manager.PooledBulletCount(), BulletsManager::FIRST_ALLOCATE_BULLET_INSTANCES_COUNT);
    AtTick(1);
    Fire(MELEE, {1, 1}, {1, 5});
    Fire(MELEE, {1, 1}, {1, 5});
    EXPECT_EQ(manager.PooledBulletCount(), 598);
    EXPECT_EQ(manager.FiredBulletCount(), 2);
    // Both shots are still in flight; clearing hands them back to the pool without settling them.
    manager.ClearAllBullets();
    EXPECT_EQ(manager.FiredBulletCount(), 0);
    EXPECT_EQ(manager.PooledBulletCount(), 600);

    BulletsManager fresh;
    fresh.LoadDatas(BulletsManager::WriteRecords(
        std::vector<BulletData>{Kind(MELEE, BulletAttackType::NORMAL_SINGLE, 1)}));
    fresh.ApplyWarDatas(tm, &scene);
    fresh.Reset();  // empties the pool: the next shot must grow it
    // The empty pool grows by ten and hands one out, hence ten instances and nine left in the
    // pool.
    Bullet* shot = fresh.CreateBullet(MELEE, 1, 0, 0, 0, {0, 0}, {}, {0, 1}, {}, true);
    EXPECT_EQ(fresh.BulletInstanceCount(), 10);
    EXPECT_EQ(fresh.PooledBulletCount(), 9);
    fresh.UpdateBulletsFSM_PerTick(1000, true);
    EXPECT_TRUE(shot->IsEnd());
    EXPECT_EQ(fresh.PooledBulletCount(), 10);
    // Only the melee kind was loaded here, so the lookup throws. It does so before a bullet is
    // taken, and the pool keeps all ten.
    EXPECT_THROW(fresh.CreateBullet(ARROW, 1, 0, 0, 0, {0, 0}, {}, {0, 1}, {}, true), std::out_of_range);
    EXPECT_EQ(fresh.PooledBulletCount(), 10);

    fresh.Clear();
    EXPECT_EQ(fresh.BulletInstanceCount(), 0);
    EXPECT_EQ(fresh.PooledBulletCount(), 0);
    EXPECT_EQ(fresh.CurWarScene(), nullptr);
}

TEST_F(BulletFixture, ABulletIsReusedWithFreshValues) {
    Unit("near", false, {2, 3});
    AtTick(1);
    Bullet* first = Fire(MELEE, {2, 2}, {2, 3}, true, 0, 10);
    manager.UpdateBulletsFSM_PerTick(3, true);
    ASSERT_TRUE(first->IsEnd());
    AtTick(3);
    Bullet* second = Fire(ROCK, {2, 9}, {2, 3}, true, 0, 25);
    EXPECT_EQ(second, first);  // the pool is a stack
    EXPECT_FALSE(second->IsEnd());
    EXPECT_EQ(second->Attack(), 25);
    EXPECT_EQ(second->HitRate(), 900);
    EXPECT_EQ(second->CriticalChance(), 50);
    EXPECT_EQ(second->Data().MType, ROCK);
    // The direction is the plain difference, (2, 3) - (2, 9), and is not shortened to a unit step.
    EXPECT_EQ(second->BulletDir(), WarPos(0, -6));
    // Counted from the new firing tick: 3 + 6 / 3 + 1 = 6. A value left over from the first shot
    // would be 3.
    EXPECT_EQ(second->ExpectedHitTick(), 6);
}

}  // namespace
}  // namespace battle
