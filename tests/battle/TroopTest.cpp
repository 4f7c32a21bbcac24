#include <gtest/gtest.h>

#include <vector>

#include "BattleFakes.h"
#include "UnitsFixture.h"
#include "battle/WarUtils.h"

using core::WarPos;
using namespace unitsfixture;
using battle::WarUtils;
using battle::testing::FakeUnit;

namespace {

// The commander with one troop to his right (the left for the opponent, turned).
constexpr Picture ONE_TROOP{".......", ".......", ".......", "...C1..", ".......", ".......", "......."};
// Two troops of one sub-formation: to the right of the commander, then one further.
constexpr Picture TWO_TROOPS{".......", ".......", ".......", "...C11.", ".......", ".......", "......."};

class TroopTest : public UnitsTest {
protected:
    void Load(nlohmann::json swordAttrs = nlohmann::json::object()) {
        LoadTables(
            {MakeTroop(TroopType::SWORD, swordAttrs), MakeTroop(TroopType::DAGGER, {{"attackRange", 2}})},
            {MakeCommander(TroopType::CMD_SWORDSMAN_1), MakeCommander(TroopType::CMD_GLADIATOR_1)},
            {MakeFormation(TroopType::CMD_SWORDSMAN_1, TroopType::SWORD, SameShape(ONE_TROOP)),
             MakeFormation(TroopType::CMD_GLADIATOR_1, TroopType::DAGGER, SameShape(TWO_TROOPS))});
    }

    // A player formation whose troop stands at `troopCell`, ready to step at tick 1.
    Troop* DeployTroopAt(WarPos troopCell, TroopType commander = TroopType::CMD_SWORDSMAN_1) {
        formation = Deploy(commander, troopCell - WarPos(0, 1), true);
        formation->StepTargetPos = formation->CurPos();
        return LiveTroops(*formation)[0];
    }

    battle::Bullet& Fire(WarPos from, WarPos to, int32_t attack, int32_t hitRate, int32_t criticalChance) {
        return *battle::BulletsManager::Instance().CreateBullet(
            data::BulletType::NORMAL_SINGLE, attack, 0, hitRate, criticalChance, from, platform::Vec3(0.0f),
            to, platform::Vec3(0.0f), false);
    }

    Formation* formation = nullptr;
};

TEST_F(TroopTest, HitDodgeCriticalAndBlockRollsSetTheDamageAndTheDrawCount) {
    // Dodge 300 and block 400 of the troop's own; shape 0 adds nothing to either.
    Load({{"hitpoints", 1000}, {"dodgeChance", 300}, {"blockChance", 400}});
    struct Case {
        const char* name;
        int32_t hitRate;
        int32_t criticalChance;
        std::vector<int32_t> draws;  // h, g, k, b as far as they are drawn
        int32_t damage;
        bool knocked;
    };
    const Case cases[] = {
        {"miss below the hit rate", 500, 0, {501}, 0, false},
        {"hit at exactly the hit rate", 500, 0, {500, 301, 999, 999}, 31, false},
        {"dodge at exactly the dodge rate", 1000, 0, {0, 300}, 0, false},
        {"plain hit", 1000, 0, {0, 301, 999, 999}, 31, false},
        {"critical", 1000, 200, {0, 999, 200, 999}, 62, true},
        {"blocked", 1000, 0, {0, 999, 999, 400}, 15, false},
        {"critical and blocked", 1000, 999, {0, 999, 0, 0}, 31, false},
        {"a rate of 0 succeeds on a drawn 0", 1000, 0, {0, 999, 0, 999}, 62, true},
        {"a rate of 999 always hits", 999, 0, {999, 999, 999, 999}, 31, false},
    };
    for (const auto& c : cases) {
        Troop* troop = DeployTroopAt(WarPos(17, 30));
        SetTick(5);
        battle::Bullet& bullet = Fire(WarPos(17, 28), troop->CurPos, 31, c.hitRate, c.criticalChance);
        std::vector<int32_t> table{0};
        table.insert(table.end(), c.draws.begin(), c.draws.end());
        // A knock-back draws the drawn position of the landing cell as well.
        int32_t expectedDraws = static_cast<int32_t>(c.draws.size()) + (c.knocked ? 2 : 0);
        table.insert(table.end(), {500, 500, 777, 777});
        core::MyRandom::SetSeeds(table);
        core::MyRandom::ResetIndex(0);

        troop->BeAttacked(bullet);
        EXPECT_EQ(core::MyRandom::Index(), expectedDraws) << c.name;
        EXPECT_EQ(troop->dynamicAttr.Live, 1000 - c.damage) << c.name;
        EXPECT_EQ(troop->isBeingKnocked, c.knocked) << c.name;
        UseCountingSeeds();
        battle::FormationManager::Instance().DismissAllFormations();
    }
}

TEST_F(TroopTest, AKnockBackThrowsTwoCellsAndStopsAtTheEdge) {
    Load({{"hitpoints", 1000}});
    struct Case {
        WarPos troopCell;
        WarPos bulletDir;
        WarPos landing;  // the troop's own cell: no knock, only the hit effect
    };
    const Case cases[] = {
        {{17, 30}, {0, 3}, {17, 32}},    // the direction is clamped to a unit step
        {{17, 30}, {-5, -2}, {15, 28}},  // diagonal
        {{17, 54}, {0, 1}, {17, 55}},    // stops at the edge
        {{17, 55}, {0, 1}, {17, 55}},    // on the edge, thrown outward
        {{0, 30}, {-1, 0}, {0, 30}},
        {{17, 30}, {0, 0}, {17, 30}},  // attacker in the same cell, or the centre of an area hit
    };
    for (const auto& c : cases) {
        Troop* troop = DeployTroopAt(c.troopCell);
        SetTick(5);
        battle::Bullet& bullet = Fire(c.troopCell - c.bulletDir, c.troopCell, 31, 1000, 1000);
        QueueDraws({0, 999, 0, 999});
        int32_t knocksBefore = hooks.particles.Count(data::WarParticleType::BE_KNOCKED);
        int32_t hurtsBefore = hooks.particles.Count(data::WarParticleType::BE_HURTED);
        troop->BeAttacked(bullet);
        UseCountingSeeds();

        bool moves = c.landing != c.troopCell;
        EXPECT_EQ(troop->isBeingKnocked, moves);
        EXPECT_EQ(troop->stepPos, c.landing);
        EXPECT_EQ(hooks.particles.Count(data::WarParticleType::BE_KNOCKED) - knocksBefore, moves ? 1 : 0);
        EXPECT_EQ(hooks.particles.Count(data::WarParticleType::BE_HURTED) - hurtsBefore, moves ? 0 : 1);
        // The cell is taken at the next tick, into occupied cells too; the knock then ends.
        EXPECT_EQ(troop->CurPos, c.troopCell);
        SetTick(6);
        troop->Update_OnTick(6);
        EXPECT_EQ(troop->CurPos, c.landing);
        EXPECT_FALSE(troop->isBeingKnocked);
        EXPECT_EQ(scene->GetScenePosInfo(c.landing.Row, c.landing.Col).PlayerAttackableItems.IndexOf(troop),
                  0);
        if (moves) {
            EXPECT_EQ(hooks.particles.Last(data::WarParticleType::BE_KNOCKED)->handle->stopCount, 1);
            EXPECT_EQ(scene->GetScenePosInfo(c.troopCell.Row, c.troopCell.Col).PlayerAttackableItems.size, 0);
        }
        battle::FormationManager::Instance().DismissAllFormations();
    }
}

TEST_F(TroopTest, ASecondCriticalInTheSameTickHurtsTwiceButThrowsOnceAndShowsOneHitEffect) {
    Load({{"hitpoints", 1000}});
    Troop* troop = DeployTroopAt(WarPos(17, 30));
    SetTick(5);
    battle::Bullet& bullet = Fire(WarPos(17, 29), troop->CurPos, 31, 1000, 1000);
    // The first knock-back draws the landing's drawn position between the two rolls.
    QueueDraws({0, 999, 0, 999, 500, 500, 0, 999, 0, 999});
    troop->BeAttacked(bullet);
    troop->BeAttacked(bullet);
    EXPECT_EQ(core::MyRandom::Index(), 10);
    EXPECT_EQ(troop->dynamicAttr.Live, 1000 - 2 * 62);
    EXPECT_EQ(troop->stepPos, WarPos(17, 32));
    EXPECT_EQ(hooks.particles.Count(data::WarParticleType::BE_KNOCKED), 1);
    EXPECT_EQ(hooks.particles.Count(data::WarParticleType::BE_HURTED), 1);

    // Plain hits: one hit effect per tick however many land.
    UseCountingSeeds();
    Troop* other = DeployTroopAt(WarPos(10, 30));
    battle::Bullet& plain = Fire(WarPos(10, 29), other->CurPos, 31, 1000, 0);
    QueueDraws({0, 999, 999, 999, 0, 999, 999, 999, 0, 999, 999, 999});
    other->BeAttacked(plain);
    other->BeAttacked(plain);
    EXPECT_EQ(hooks.particles.Count(data::WarParticleType::BE_HURTED), 2);
    SetTick(6);
    other->BeAttacked(plain);
    EXPECT_EQ(hooks.particles.Count(data::WarParticleType::BE_HURTED), 3);
    const auto* hurt = hooks.particles.Last(data::WarParticleType::BE_HURTED);
    EXPECT_EQ(hurt->color, hooks.colors.randomColor);
    EXPECT_EQ(hurt->rotation, hooks.particles.standParticleRot);
    EXPECT_FLOAT_EQ(hurt->startWorldPos.z, WarUtils::NORMAL_ATK_EFFECT_PARTICLES_POS_Z);
}

TEST_F(TroopTest, FleeingDrawsItsFlightWhileBeingKilledDrawsNothing) {
    Load();
    Troop* fleeing = DeployTroopAt(WarPos(17, 30));
    auto* sub = fleeing->bindingSubFormation;
    platform::Vec3 drawn = fleeing->DrawnPos();
    // 7 + 10 % 9 = 8 cells toward direction 13 % 8 = 5, up and to the right.
    QueueDraws({10, 13});
    fleeing->FleeOrBeKilled();
    EXPECT_EQ(core::MyRandom::Index(), 2);
    const auto* flight = hooks.particles.Last(data::WarParticleType::TROOP_FLEE);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->layer, testsupport::RecordingParticles::Layer::Mid);
    EXPECT_EQ(flight->startWorldPos, platform::Vec3(drawn.x, drawn.y, WarUtils::TROOP_FLEE_POS_Z));
    EXPECT_EQ(*flight->endWorldPos,
              scene->ConvertScenePosToWorldPos(17 - 8, 30 + 8, WarUtils::TROOP_FLEE_POS_Z));
    EXPECT_FLOAT_EQ(flight->live, 8 * 4 * 0.2f);
    EXPECT_EQ(flight->rotation, WarUtils::GetQuaternionByDir(WarPos(-1, 1)));
    // Off the grid, out of its slot, its drawing released; a second call does nothing.
    EXPECT_TRUE(fleeing->IsEnd());
    EXPECT_EQ(sub->troopArray[0], nullptr);
    EXPECT_EQ(sub->CurStrength, 0);
    EXPECT_EQ(scene->GetScenePosInfo(17, 30).PlayerAttackableItems.size, 0);
    EXPECT_EQ(hooks.animations.ctrls[1]->releaseCount, 1);
    fleeing->FleeOrBeKilled();
    EXPECT_EQ(core::MyRandom::Index(), 2);
    EXPECT_EQ(hooks.particles.Count(data::WarParticleType::TROOP_FLEE), 1);

    UseCountingSeeds();
    Troop* killed = DeployTroopAt(WarPos(10, 30));
    auto* killedCtrl = hooks.animations.ctrls.back().get();
    drawn = killed->DrawnPos();
    int32_t start = core::MyRandom::Index();
    killed->dynamicAttr.Live = 0;
    killed->FleeOrBeKilled();
    EXPECT_EQ(DrawsSince(start), 0);
    const auto* body = hooks.particles.Last(data::WarParticleType::TROOP_DEAD);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->layer, testsupport::RecordingParticles::Layer::Floor);
    EXPECT_EQ(body->startWorldPos, platform::Vec3(drawn.x, drawn.y, WarUtils::TROOPS_DEAD_PARTICLES_POS_Z));
    EXPECT_EQ(body->rotation, killedCtrl->rot);
    EXPECT_FLOAT_EQ(body->live, 15.0f);

    // A dead troop ignores bullets without drawing.
    SetTick(5);
    battle::Bullet& bullet = Fire(WarPos(10, 29), WarPos(10, 30), 31, 1000, 0);
    start = core::MyRandom::Index();
    killed->BeAttacked(bullet);
    EXPECT_EQ(DrawsSince(start), 0);
}

TEST_F(TroopTest, AStepIsDecidedOnlyOnItsExactTickAndSettledOrAbandonedAtTheNext) {
    Load();
    Troop* troop = DeployTroopAt(WarPos(17, 30));
    ASSERT_EQ(troop->nextUpdateStepTick, 1);
    formation->StepTargetPos = formation->CurPos() + WarPos(0, 2);  // slot two cells right

    // A tick that is not the decision tick decides nothing.
    SetTick(2);
    int32_t start = core::MyRandom::Index();
    troop->Update_OnTick(2);
    EXPECT_EQ(DrawsSince(start), 0);
    EXPECT_FALSE(troop->isMoving);

    // The decision tick: a step to the next cell right; occupancy stays until it settles.
    troop->nextUpdateStepTick = 3;
    SetTick(3);
    troop->Update_OnTick(3);
    EXPECT_TRUE(troop->isMoving);
    EXPECT_EQ(troop->stepPos, WarPos(17, 31));
    EXPECT_EQ(troop->CurPos, WarPos(17, 30));
    EXPECT_EQ(troop->nextUpdateStepTick, 3 + 4);
    EXPECT_EQ(troop->nextAdjustPosTick, 3 + WarUtils::CalHalfTick(4));
    EXPECT_EQ(hooks.animations.ctrls[1]->commands.back().name, "Run");

    SetTick(4);
    troop->Update_OnTick(4);
    EXPECT_EQ(troop->CurPos, WarPos(17, 31));
    EXPECT_EQ(troop->nextAdjustPosTick, -1);
    EXPECT_EQ(scene->GetScenePosInfo(17, 31).PlayerAttackableItems.IndexOf(troop), 0);

    // The next step is decided u ticks after the last; an enemy then walks into its cell.
    SetTick(7);
    troop->Update_OnTick(7);
    ASSERT_EQ(troop->stepPos, WarPos(17, 32));
    FakeUnit intruder("intruder", false, WarPos(17, 32));
    intruder.On(*scene);
    auto& commands = hooks.animations.ctrls[1]->commands;
    size_t commandsBefore = commands.size();
    SetTick(8);
    troop->Update_OnTick(8);
    EXPECT_EQ(troop->CurPos, WarPos(17, 31));
    EXPECT_EQ(troop->stepPos, WarPos(17, 31));
    EXPECT_FALSE(troop->isMoving);
    EXPECT_EQ(troop->nextUpdateStepTick, 9);
    // It stands facing its formation (then strikes at the intruder next to it).
    ASSERT_GT(commands.size(), commandsBefore);
    EXPECT_EQ(commands[commandsBefore].name, "Stand");
    EXPECT_EQ(commands[commandsBefore].rot, formation->CurRot);

    // Decides again at once: straight ahead is taken by the enemy, the upper flank is free.
    SetTick(9);
    troop->Update_OnTick(9);
    EXPECT_EQ(troop->stepPos, WarPos(16, 32));
    scene->RemoveAttackableItemFromScenePos(&intruder, 17, 32);
}

TEST_F(TroopTest, AStepIntoAStandingFriendOfTheFormationIsAllowedExceptIntoTheOwnSlot) {
    Load();
    Formation* daggers = Deploy(TroopType::CMD_GLADIATOR_1, WarPos(17, 29), true);
    std::vector<Troop*> troops = LiveTroops(*daggers);
    Troop* walker = troops[0];    // slot (0, 1)
    Troop* friendly = troops[1];  // slot (0, 2), standing
    ASSERT_EQ(walker->CurPos, WarPos(17, 30));
    ASSERT_EQ(friendly->CurPos, WarPos(17, 31));

    struct Case {
        WarPos stepTarget;  // formation step target; the walker's slot is one cell right of it
        WarPos expectedStep;
    };
    const Case cases[] = {
        {{17, 31}, {17, 31}},  // slot (17, 32): passing through the friend's cell is fine
        {{17, 30}, {16, 31}},  // slot (17, 31): the friend's cell is the slot itself
    };
    for (const auto& c : cases) {
        daggers->StepTargetPos = c.stepTarget;
        walker->nextUpdateStepTick = 5;
        walker->isMoving = false;
        SetTick(5);
        walker->Update_OnTick(5);
        EXPECT_EQ(walker->stepPos, c.expectedStep);
        walker->stepPos = walker->CurPos;
        walker->nextAdjustPosTick = -1;
    }
}

TEST_F(TroopTest, ATroopOnItsSlotThatMayNotStandThereStepsAsideOrWaits) {
    Load();
    Troop* troop = DeployTroopAt(WarPos(17, 30));
    // A standing unit of the same side got to the cell first.
    FakeUnit first("first", true, WarPos(17, 30));
    scene->RemoveAttackableItemFromScenePos(troop, 17, 30);
    first.On(*scene);
    scene->AddAttackableItemToScenePos(troop, 17, 30);

    // Orientation key from two draws: row -1 + 0 % 3, column -1 + 2 % 3, up-right (-9).
    SetTick(1);
    QueueDraws({0, 2, 500, 500});
    troop->Update_OnTick(1);
    EXPECT_EQ(core::MyRandom::Index(), 4);
    EXPECT_EQ(troop->stepPos, WarPos(16, 31));
    EXPECT_EQ(troop->nextUpdateStepTick, 1 + 4);

    // Key 0 has no check points: it waits one tick.
    troop->stepPos = troop->CurPos;
    troop->nextAdjustPosTick = -1;
    troop->isMoving = false;
    troop->nextUpdateStepTick = 5;
    SetTick(5);
    QueueDraws({1, 1});
    troop->Update_OnTick(5);
    EXPECT_EQ(troop->stepPos, troop->CurPos);
    EXPECT_EQ(troop->nextUpdateStepTick, 6);
    UseCountingSeeds();
    scene->RemoveAttackableItemFromScenePos(&first, 17, 30);
}

TEST_F(TroopTest, TheFocusScanLooksAtEightOffsetsPerTickAndResumesWhereItStopped) {
    Load();
    Formation* daggers = Deploy(TroopType::CMD_GLADIATOR_1, WarPos(17, 29), true);
    daggers->StepTargetPos = daggers->CurPos();
    Troop* troop = LiveTroops(*daggers)[0];
    ASSERT_EQ(troop->atkPosCheckList.size, 25);  // range 2
    // Put an enemy on the offset that the scan reaches 11th.
    WarPos offset = troop->atkPosCheckList[10];
    FakeUnit enemy("enemy", false, troop->CurPos + offset);
    enemy.On(*scene);
    // Nothing else of the enemy's side within reach; the other troop of the formation is ours.
    troop->nextAttackTick = 0;

    SetTick(1);
    troop->Update_OnTick(1);
    EXPECT_EQ(troop->curFocusAttackableItem, nullptr);
    EXPECT_EQ(troop->checkingATKPosIndex, 8);
    EXPECT_TRUE(hooks.sounds.attacks.empty());

    SetTick(2);
    troop->Update_OnTick(2);
    EXPECT_EQ(troop->curFocusAttackableItem, &enemy);
    EXPECT_EQ(troop->checkingATKPosIndex, 10);
    // The attack fires on the tick the focus is found, however long the timer had run out.
    EXPECT_EQ(hooks.sounds.attacks, std::vector<bool>{true});
    EXPECT_EQ(troop->nextAttackTick, 2 + 5);
    EXPECT_EQ(hooks.particles.Count(data::WarParticleType::MELEE_ATK), 1);
    EXPECT_EQ(hooks.animations.ctrls[1]->commands.back().name, "Attack");

    scene->RemoveAttackableItemFromScenePos(&enemy, enemy.pos.Row, enemy.pos.Col);
}

TEST_F(TroopTest, AFocusIsKeptWhenAdjacentAndReplacedOnlyByAStrictlyNearerEnemy) {
    Load();
    Formation* daggers = Deploy(TroopType::CMD_GLADIATOR_1, WarPos(17, 29), true);
    daggers->StepTargetPos = daggers->CurPos();
    Troop* troop = LiveTroops(*daggers)[0];
    WarPos at = troop->CurPos;

    FakeUnit far("far", false, at + WarPos(2, 0));
    FakeUnit sameDistance("same", false, at + WarPos(-2, 2));
    FakeUnit near("near", false, at + WarPos(0, -1));
    far.On(*scene);
    sameDistance.On(*scene);
    troop->curFocusAttackableItem = &far;

    // Scan the whole list: an enemy as far away does not replace the focus.
    for (int32_t tick = 1; tick <= 4; ++tick) {
        SetTick(tick);
        troop->Update_OnTick(tick);
        EXPECT_EQ(troop->curFocusAttackableItem, &far);
    }
    // A nearer one does, when the scan meets it.
    near.On(*scene);
    for (int32_t tick = 5; tick <= 8 && troop->curFocusAttackableItem != &near; ++tick) {
        SetTick(tick);
        troop->Update_OnTick(tick);
    }
    EXPECT_EQ(troop->curFocusAttackableItem, &near);
    // Adjacent: kept without scanning, even with an enemy in the troop's own cell.
    FakeUnit inside("inside", false, at);
    inside.On(*scene);
    int32_t index = troop->checkingATKPosIndex;
    SetTick(9);
    troop->Update_OnTick(9);
    EXPECT_EQ(troop->curFocusAttackableItem, &near);
    EXPECT_EQ(troop->checkingATKPosIndex, index);
    // An ended focus is dropped before anything else is read of it.
    near.dead = true;
    scene->RemoveAttackableItemFromScenePos(&near, near.pos.Row, near.pos.Col);
    SetTick(10);
    troop->Update_OnTick(10);
    EXPECT_NE(troop->curFocusAttackableItem, &near);

    for (FakeUnit* unit : {&far, &sameDistance, &inside})
        scene->RemoveAttackableItemFromScenePos(unit, unit->pos.Row, unit->pos.Col);
}

}  // namespace
