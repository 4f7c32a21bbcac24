/*
 * Deploys real formations on a war scene and checks what a commander does to its live points, its
 * target search and the things drawn around it. Load builds the small tables, Deploy puts a
 * formation in the war, and the test then drives it by frame, by tick or by a bullet. The effects
 * are read back from the recorders in hooks, which list what was created in order, so several
 * checks depend on the order of deployment. The last test needs no formation and moves a
 * MoveController by hand.
 */
#include <gtest/gtest.h>

#include "BattleFakes.h"
#include "UnitsFixture.h"
#include "battle/WarUtils.h"

using core::WarPos;
using namespace unitsfixture;
using battle::WarUtils;
using battle::testing::FakeUnit;

namespace {

// The C sits in the centre, row 3 and column 3 counted from zero, with one troop beside it.
// CommanderCtrl relies on there being just this one troop.
constexpr Picture ONE_TROOP{".......", ".......", ".......", "...C1..", ".......", ".......", "......."};

// The answers are plain fields, so a test can change one after Install and the war sees the new
// value at its next question.
class TestContext final : public battle::IWarUnitContext {
public:
    int32_t LocalPlayerId() const override { return 0; }
    bool IsLocalPlayerOnPlayerSide() const override { return onPlayerSide; }
    bool HasSelectedPlayerFormation() const override { return selected; }
    bool IsWarTutorialFinished() const override { return tutorialFinished; }

    bool onPlayerSide = true;
    bool selected = false;
    bool tutorialFinished = true;
};

class WarBaseTest : public UnitsTest {
protected:
    // Tests that deploy call this first. The attributes given here go to the commander alone, and
    // an empty object leaves MakeCommander's own values in place.
    void Load(nlohmann::json commanderAttrs = nlohmann::json::object()) {
        LoadTables({MakeTroop(TroopType::SWORD)}, {MakeCommander(TroopType::CMD_SWORDSMAN_1, commanderAttrs)},
                   {MakeFormation(TroopType::CMD_SWORDSMAN_1, TroopType::SWORD, SameShape(ONE_TROOP))});
    }
    // The recorder of the commander's animation controller (created before his troops').
    testsupport::RecordingAnimCtrl& CommanderCtrl(size_t formationIndex) {
        // A formation adds two controllers, the commander's and one troop's, so formation 0 is at
        // index 0 and formation 1 at index 2. A shape with more troops would break this sum.
        return *hooks.animations.ctrls[formationIndex * 2];
    }

    TestContext context;
};

TEST_F(WarBaseTest, TheTutorialBattlesEnemyCommandersStartAtHalfLive) {
    // An odd number shows the rounding: half of 1001 is stored as 500.
    Load({{"hitpoints", 1001}});
    context.tutorialFinished = false;
    battle::WarUnitContext::Install(&context);
    Formation* mine = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(17, 40), true);
    Formation* theirs = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(17, 12), false);
    EXPECT_EQ(mine->WB()->dynamicAttr.Live, 1001);
    EXPECT_EQ(theirs->WB()->dynamicAttr.Live, 500);
    // The base is halved together with the live points, so the bar starts full at 500 / 500. With
    // a base of 1001 it would start at about half.
    EXPECT_EQ(theirs->WB()->baseLive, 500);
    EXPECT_FLOAT_EQ(theirs->WB()->NormalizeLive(), 1.0f);

    // No second Install is needed, because the installed context is asked again at the next
    // deployment.
    context.tutorialFinished = true;
    Formation* later = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(10, 12), false);
    EXPECT_EQ(later->WB()->dynamicAttr.Live, 1001);
}

TEST_F(WarBaseTest, NormalizeLiveStaysWithinZeroAndOne) {
    Load({{"hitpoints", 400}});
    WarBase* commander = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(17, 40), true)->WB();
    struct Case {
        int32_t live;
        float expected;
    };
    // With a base of 400, 100 gives 0.25. The raw share of -300 would be below zero and that of
    // 900 would be 2.25, so both are clamped.
    for (const Case& c :
         {Case{400, 1.0f}, Case{100, 0.25f}, Case{0, 0.0f}, Case{-300, 0.0f}, Case{900, 1.0f}}) {
        commander->dynamicAttr.Live = c.live;
        EXPECT_FLOAT_EQ(commander->NormalizeLive(), c.expected) << c.live;
    }
}

TEST_F(WarBaseTest, ALongRangeCommanderStillScansItsOwnOffsetsEightPerTick) {
    Load({{"attackRange", 5}});
    Formation* formation = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(17, 40), true);
    WarBase* commander = formation->WB();
    // Range 5 covers a square of 2 * 5 + 1 = 11 cells a side, hence 121 offsets. The assert also
    // guards the use of index 100 below.
    ASSERT_EQ(commander->atkPosCheckList.size, 121);
    // Puts the step target on the formation's own cell, so no step is pending while the commander
    // scans.
    formation->StepTargetPos = formation->CurPos();
    // At eight offsets a tick, tick 12 ends with index 95 and tick 13 looks at 96 to 103, so an
    // enemy at offset 100 is found on tick 13 and no sooner.
    FakeUnit enemy("enemy", false, commander->CurPos + commander->atkPosCheckList[100]);
    enemy.On(*scene);
    commander->nextAttackTick = 0;

    int32_t tick = 1;
    for (; tick <= 12; ++tick) {
        SetTick(tick);
        commander->Update_PerTick(tick);
        ASSERT_EQ(commander->curFocusAttackableItem, nullptr) << "tick " << tick;
    }
    // Twelve ticks of eight offsets: the next scan goes on from 96 instead of starting over.
    EXPECT_EQ(commander->checkingATKPosIndex, 96);
    SetTick(13);
    commander->Update_PerTick(13);
    EXPECT_EQ(commander->curFocusAttackableItem, &enemy);
    // A single entry also proves that the twelve empty ticks played no attack sound.
    EXPECT_EQ(hooks.sounds.attacks, std::vector<bool>{false});
    // A commander shows no attack flash.
    EXPECT_EQ(hooks.particles.Count(data::WarParticleType::LR_ATK), 0);
    EXPECT_EQ(hooks.particles.Count(data::WarParticleType::MELEE_ATK), 0);
    // The scene still refers to this local unit, so it has to be taken out before it goes out of
    // scope.
    scene->RemoveAttackableItemFromScenePos(&enemy, enemy.pos.Row, enemy.pos.Col);
}

TEST_F(WarBaseTest, EnteringTheWarShowsTheBadgeOfItsLevelTheDiscTheBarAndForTheLocalPlayerTheLine) {
    Load();
    player.MainColor = platform::Color{0.2f, 0.4f, 0.8f, 1.0f};
    opponent.MainColor = platform::Color{0.9f, 0.3f, 0.3f, 1.0f};
    struct Case {
        bool isPlayerSide;
        int32_t level;
        data::WarParticleType badge;
        bool hasTargetLine;
    };
    // Levels count from zero while badges count from one: level 0 shows LEVEL_1 and level 8 shows
    // LEVEL_9.
    const Case cases[] = {
        {true, 0, data::WarParticleType::LEVEL_1, true},
        {false, 8, data::WarParticleType::LEVEL_9, false},
    };
    for (const auto& c : cases) {
        // The recorders keep the overlays of the earlier case, so the lines are counted as a
        // difference: 1 - 0 for the player, then 1 - 1 for the opponent.
        size_t lines = hooks.overlays.targetLines.size();
        Formation* formation =
            Deploy(TroopType::CMD_SWORDSMAN_1, c.isPlayerSide ? WarPos(17, 40) : WarPos(17, 12),
                   c.isPlayerSide, 0, c.level);
        WarBase* commander = formation->WB();
        platform::Vec3 drawn = commander->DrawnPos();
        EXPECT_FLOAT_EQ(drawn.z, WarUtils::WARBASE_WORLD_POS_Z);

        const auto* badge = hooks.particles.Last(c.badge);
        ASSERT_NE(badge, nullptr) << c.level;
        EXPECT_EQ(badge->layer, testsupport::RecordingParticles::Layer::Mid);
        // The local player watches from the player's side: the badge sits below the unit.
        float bgSize = commander->baseData->BgSize;
        // For a BgSize of 1.2 the badge is drawn 0.5 below the unit and has a scale of 0.3.
        EXPECT_FLOAT_EQ(badge->startWorldPos.y, drawn.y + bgSize * -5.0f / 12.0f);
        EXPECT_FLOAT_EQ(badge->startWorldPos.z, WarUtils::CMD_LIVE_BAR_WORLD_POS_Z - 0.02f);
        EXPECT_FLOAT_EQ(badge->scaleX, bgSize * 0.25f);

        const auto& disc = *hooks.overlays.bgs.back();
        EXPECT_EQ(disc.bgType, data::WarParticleType::CMD_BG);
        EXPECT_EQ(disc.color, c.isPlayerSide ? player.MainColor : opponent.MainColor);
        EXPECT_FLOAT_EQ(disc.zPos, WarUtils::CMD_BG_WORLD_POS_Z);
        // One entry means the disc was shown once, at the commander's own cell.
        EXPECT_EQ(disc.shownAt, std::vector<WarPos>{commander->CurPos});
        EXPECT_EQ(hooks.overlays.liveBars.back()->startPos, drawn);
        EXPECT_EQ(hooks.overlays.targetLines.size() - lines, c.hasTargetLine ? 1u : 0u);
        // The pointer stays null for an opponent's commander, so code that uses the line has to
        // check it.
        EXPECT_EQ(commander->targetLineCtrl != nullptr, c.hasTargetLine);
    }
}

TEST_F(WarBaseTest, EachFrameFeedsTheOverlaysAndDimsUnitsOfUnselectedFormations) {
    Load({{"hitpoints", 400}});
    battle::WarUnitContext::Install(&context);
    Formation* mine = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(17, 40), true);
    Formation* enemy = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(17, 12), false);
    WarBase* commander = mine->WB();
    // Only the player's formation makes a target line, so the last line is still its own although
    // the enemy was deployed later. Bars and discs exist for both sides, so those are taken by
    // index 0.
    auto& line = *hooks.overlays.targetLines.back();
    auto& bar = *hooks.overlays.liveBars[0];
    auto& disc = *hooks.overlays.bgs[0];

    commander->dynamicAttr.Live = 100;
    mine->Update_PerFrame();
    EXPECT_FLOAT_EQ(bar.lastFactor, 0.25f);
    EXPECT_FALSE(disc.lastControlled);
    // Standing on its target: no line.
    EXPECT_FALSE(line.lastDisplayed);
    EXPECT_EQ(CommanderCtrl(0).lastColor, (platform::Color{1.0f, 1.0f, 1.0f, 1.0f}));

    // The order gives the formation a target away from its own cell, which is what makes the line
    // appear.
    mine->ATK(enemy);
    context.selected = true;
    mine->Update_PerFrame();
    EXPECT_TRUE(line.lastDisplayed);
    EXPECT_EQ(line.lastColor, hooks.colors.pursue);
    WarPos target = mine->TargetPosForWB();
    EXPECT_EQ(line.lastTarget,
              scene->ConvertScenePosToWorldPos(target.Row, target.Col, WarUtils::TARGET_LINE_WORLD_POS_Z));
    // Another formation is selected: this one's units are dimmed, until it is the highlighted one.
    EXPECT_EQ(CommanderCtrl(0).lastColor, hooks.colors.dark);
    // Highlighting lifts the dimming even though the context still reports a selected formation.
    mine->ToggleHighlight(true);
    mine->Update_PerFrame();
    EXPECT_TRUE(disc.lastControlled);
    EXPECT_EQ(CommanderCtrl(0).lastColor, (platform::Color{1.0f, 1.0f, 1.0f, 1.0f}));

    // The move replaces the attack order, so the line changes from the pursue colour to the
    // movement colour.
    mine->MoveTo(WarPos(5, 40));
    mine->Update_PerFrame();
    EXPECT_EQ(line.lastColor, hooks.colors.movement);
}

TEST_F(WarBaseTest, LeavingTheBattleReleasesEveryOverlayOnceAndShowsTheDismissalOnlyForADeath) {
    Load();
    Formation* dismissed = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(17, 40), true);
    // Taken before the second Deploy, after which Last would return the other commander's badge.
    auto* badge = hooks.particles.Last(data::WarParticleType::LEVEL_1)->handle;
    Formation* killed = Deploy(TroopType::CMD_SWORDSMAN_1, WarPos(17, 12), false);

    // The commander is still alive here, so everything is released but no dismissal mark appears.
    dismissed->Dismiss();
    EXPECT_EQ(hooks.particles.Count(data::WarParticleType::FORMATION_DISMISS_PLAYER), 0);
    EXPECT_EQ(hooks.overlays.targetLines[0]->releaseCount, 1);
    EXPECT_EQ(hooks.overlays.bgs[0]->releaseCount, 1);
    EXPECT_EQ(hooks.overlays.liveBars[0]->releaseCount, 1);
    EXPECT_EQ(CommanderCtrl(0).releaseCount, 1);
    EXPECT_EQ(badge->stopCount, 1);

    SetTick(5);
    battle::Bullet& bullet = *battle::BulletsManager::Instance().CreateBullet(
        data::BulletType::NORMAL_SINGLE, 1000, 0, 1000, 0, WarPos(17, 13), platform::Vec3(0.0f),
        killed->WB()->CurPos, platform::Vec3(0.0f), true);
    // Queued just before the hit so that its result does not hang on chance. UseCountingSeeds
    // follows straight after the hit.
    QueueDraws({0, 999, 999, 999});
    // Copied before the hit, because the death takes the commander off the scene and the checks
    // below still need its cell.
    WarPos cell = killed->WB()->CurPos;
    killed->WB()->BeAttacked(bullet);
    UseCountingSeeds();
    EXPECT_TRUE(killed->WB()->IsDead());
    const auto* mark = hooks.particles.Last(data::WarParticleType::FORMATION_DISMISS_OPPONENT);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->startWorldPos,
              scene->ConvertScenePosToWorldPos(cell.Row, cell.Col, WarUtils::FORMATION_DISMISS_EFFECT_POS_Z));
    EXPECT_EQ(scene->GetScenePosInfo(cell.Row, cell.Col).OpponentAttackableItems.size, 0);
    // Nothing more to release at the formation's dismissal, and no second mark.
    killed->Dismiss();
    EXPECT_EQ(hooks.particles.Count(data::WarParticleType::FORMATION_DISMISS_OPPONENT), 1);
    EXPECT_EQ(hooks.overlays.bgs[1]->releaseCount, 1);
    EXPECT_EQ(CommanderCtrl(1).releaseCount, 1);
}

TEST_F(WarBaseTest, TheDrawnPositionGlidesBetweenCellsWithTheScaledFrameTime) {
    Load();
    auto& ticks = battle::TickManager::Instance();
    // One frame of `dt` seconds with no tick due.
    auto frame = [&ticks](float dt) {
        // Resetting first drops the time gathered by earlier frames, so their sum cannot make a
        // tick due.
        ticks.Reset();
        ticks.UpdateTimeInfos_PerFrame(dt);
    };
    battle::MoveController glide(ticks);
    // A move of zero ticks jumps to the goal at once and leaves nothing to update.
    glide.Move(0, platform::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(glide.CurPos(), platform::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_FALSE(glide.IsMoving());

    glide.Move(2, platform::Vec3(5.0f, 2.0f, 3.0f));  // 0.4 s
    // A quarter of the 0.4 s has passed, so x has covered one of its four units, from 1 to 2.
    frame(0.1f);
    glide.Update();
    EXPECT_FLOAT_EQ(glide.CurPos().x, 2.0f);
    // Stop keeps the drawn position where it is, so the next frame must not move it.
    glide.Stop();
    frame(0.05f);
    glide.Update();
    EXPECT_FLOAT_EQ(glide.CurPos().x, 2.0f);
    // A new glide starts from where the unit is drawn.
    glide.Move(1, platform::Vec3(4.0f, 2.0f, 3.0f));
    // One tick lasts 0.2 s, so 0.1 s is half the way from 2 to 4.
    frame(0.1f);
    glide.Update();
    EXPECT_FLOAT_EQ(glide.CurPos().x, 3.0f);
    // The total of 0.21 s passes the end of the glide. The position must stop at exactly 4 and not
    // run on to 4.1.
    frame(0.11f);
    glide.Update();
    EXPECT_EQ(glide.CurPos(), platform::Vec3(4.0f, 2.0f, 3.0f));
    EXPECT_FALSE(glide.IsMoving());
}

}  // namespace
