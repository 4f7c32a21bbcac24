// The commanders' overlays (base disc, live bar, target line) over real particles, their pools,
// the bullet effects and the hook installation.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "battle/BulletsManager.h"
#include "battle/WarScene.h"
#include "battle/WarUtils.h"
#include "battle/hooks/BattleHooks.h"
#include "battle/hooks/CommandItemHooks.h"
#include "presentation/BulletEffects.h"
#include "presentation/ColorManager.h"
#include "presentation/CommanderOverlays.h"
#include "presentation/PresentationFixtures.h"
#include "presentation/PresentationHooks.h"
#include "presentation/UnitTexAnimManager.h"

namespace presentation {
namespace {

using data::WarParticleType;
using fixtures::Effect;
using Layer = WarParticleManager::Layer;

// Puts base discs, live bars, target lines and bullet effects on a real particle manager and
// checks the particles they produce. The fixture loads one effect for each particle type used, and
// the overlay tests keep a pointer to a particle to see that later updates change that same one.
// Redraw moves a manual clock and runs the particle update, which is when motion is applied and
// ended particles leave their layer. Releasing an overlay returns it to a pool. The last test
// checks that the battle code's hooks point to the presentation's shared instances only while they
// are installed.
constexpr platform::Color SIDE{0.2f, 0.4f, 0.8f, 1.0f};

class OverlaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::LoadEffects(
            particles,
            {Effect(WarParticleType::CMD_BG, ParticleAnimType::CMD_BG, 0, false, false),
             Effect(WarParticleType::LIVE_BAR_F, ParticleAnimType::LIVE_BAR_F, 0, false, false),
             Effect(WarParticleType::TARGET_LINE, ParticleAnimType::TARGET_LINE, 0, false, false),
             Effect(WarParticleType::BULLET_ROCK, ParticleAnimType::BULLET_ROCK, 0.1f, true, true,
                    WarParticleActionType::FLY),
             Effect(WarParticleType::BULLET_BOOM_ROCK, ParticleAnimType::BULLET_BOOM_ROCK, 0.1f, false,
                    true)},
            1);
        particles.Reset();
        particles.ApplyWarDatas();
        scene.SetActive();
    }
    // The clock moves first, so that the update sees the new time; passing 0 rebuilds the layers
    // without ageing anything.
    void Redraw(float seconds = 0.02f) {
        clock.warTime += seconds;
        particles.UpdateParticles_PerFrame();
    }
    const core::MFList<WarParticle*>& Floor() const { return particles.LayerParticles(Layer::FLOOR); }

    fixtures::ManualClock clock;
    WarParticleManager particles;
    // Built from a reference to the particle manager, so it must stay declared after it.
    CommanderOverlays overlays{particles};
    battle::WarScene scene;
};

TEST_F(OverlaysTest, TheBaseDiscSitsOnItsCellFollowsTheCommanderAndLightsUpWhenSelected) {
    UnitBgCtrl* bg =
        overlays.CreateUnitBg(battle::WarUtils::CMD_BG_WORLD_POS_Z, 1.5f, WarParticleType::CMD_BG, SIDE);
    EXPECT_EQ(bg->BgParticle(), nullptr) << "nothing is shown before Show";
    bg->Show({0, 0});
    ASSERT_NE(bg->BgParticle(), nullptr);
    const WarParticle& disc = *bg->BgParticle();
    // Show takes a cell, not a world position: cell (0, 0) lies at x -33 and y 20.4.
    EXPECT_NEAR(disc.WorldPos.x, -33.0f, 1e-4f);
    EXPECT_NEAR(disc.WorldPos.y, 20.4f, 1e-4f);
    EXPECT_FLOAT_EQ(disc.WorldPos.z, 57.83f);
    EXPECT_FLOAT_EQ(disc.ScaleX, 1.5f);
    EXPECT_FLOAT_EQ(disc.ScaleY, 1.5f);
    EXPECT_EQ(disc.MColor, SIDE);

    bg->Update_PerFrame({4, 5, 57.65f}, true);
    // Only x and y follow the commander. The disc keeps its own depth of 57.83, although 57.65 was
    // passed in.
    EXPECT_EQ(disc.WorldPos, platform::Vec3(4, 5, 57.83f));
    EXPECT_EQ(disc.MColor, ColorManager::HIGHLIGHT_BG_COLOR);
    bg->Update_PerFrame({4, 5, 57.65f}, false);
    EXPECT_EQ(disc.MColor, SIDE);

    bg->Release();
    bg->Release();  // already released: nothing
    EXPECT_EQ(overlays.InUse(), 0);
    // Two redraws give the particle manager time to take the ended disc off the floor layer.
    Redraw();
    Redraw();
    EXPECT_EQ(Floor().size, 0);
    EXPECT_EQ(overlays.CreateUnitBg(57.83f, 1, WarParticleType::CMD_BG, SIDE), bg) << "pooled and reused";
}

TEST_F(OverlaysTest, TheLiveBarTurnsToDangerBelowThirtyTwoPercentAndIsCutFromTheTop) {
    LiveBarCtrl* bar = overlays.CreateLiveBar({1, 2, 57.65f}, 2.0f, particles.StandParticleRot());
    ASSERT_NE(bar->LbFgParticle(), nullptr);
    const WarParticle& fg = *bar->LbFgParticle();
    // As with the disc, x and y come from the caller, while the bar sets its own depth of 57.82.
    EXPECT_EQ(fg.WorldPos, platform::Vec3(1, 2, 57.82f));
    EXPECT_EQ(fg.MColor, ColorManager::LIVE_BAR_SAFE_COLOR);
    struct Case {
        float factor;
        platform::Color color;
    };
    // The limit itself still counts as safe: 0.32 keeps the safe colour and 0.31 is the first
    // value here to show danger.
    for (const Case& c :
         {Case{1.0f, ColorManager::LIVE_BAR_SAFE_COLOR}, Case{0.32f, ColorManager::LIVE_BAR_SAFE_COLOR},
          Case{0.31f, ColorManager::LIVE_BAR_DANGER_COLOR},
          Case{0.0f, ColorManager::LIVE_BAR_DANGER_COLOR}}) {
        bar->Update_PerFrame({3, 3, 57.65f}, c.factor);
        EXPECT_EQ(fg.MColor, c.color) << c.factor;
        EXPECT_FLOAT_EQ(fg.HeightFactor, c.factor);
        EXPECT_EQ(fg.WorldPos, platform::Vec3(3, 3, 57.82f));
    }
    // The mesh is rebuilt with the factor of 0 left by the last case, without letting time pass.
    Redraw(0.0f);
    const auto v = particles.LayerMeshes(Layer::FLOOR).MeshAt(0).Vertices();
    EXPECT_FLOAT_EQ(v[1].position.y, v[2].position.y) << "an empty bar is a quad of no height";
    bar->Release();
    // A second release must do nothing; if it were counted again, InUse would not be 0.
    bar->Release();
    EXPECT_EQ(overlays.InUse(), 0);
}

TEST_F(OverlaysTest, TheTargetLineSpansStartToTargetAndGoesWhileTheCommanderIsThere) {
    TargetLineCtrl* line = overlays.CreateTargetLine();
    line->Update(true, {0, 0, 57.65f}, {3, 4, 57.85f}, ColorManager::TARGET_LINE_MOVEMENT_COLOR);
    ASSERT_NE(line->TargetLine(), nullptr);
    const WarParticle* first = line->TargetLine();
    // The particle sits halfway between the ends, at (3 / 2, 4 / 2), and takes its depth from the
    // target, not from the start.
    EXPECT_EQ(first->WorldPos, platform::Vec3(1.5f, 2.0f, 57.85f));
    EXPECT_FLOAT_EQ(first->ScaleX, 0.6f);
    // The height is the length of the line, the root of 3 * 3 + 4 * 4, which is 5; the width stays
    // 0.6.
    EXPECT_FLOAT_EQ(first->ScaleY, 5.0f);
    // The quad's own y axis lies along the line.
    const platform::Vec3 along = glm::mat3_cast(first->Rot) * platform::Vec3(0, 1, 0);
    // The direction (3, 4) divided by its length of 5 gives (0.6, 0.8).
    EXPECT_NEAR(along.x, 0.6f, 1e-5f);
    EXPECT_NEAR(along.y, 0.8f, 1e-5f);

    line->Update(true, {1, 0, 57.65f}, {1, -2, 57.85f}, ColorManager::TARGET_LINE_PURSUE_COLOR);
    EXPECT_EQ(line->TargetLine(), first) << "a shown line is moved, not made again";
    // From (1, 0) to (1, -2) the length is 2, positive although the line points down.
    EXPECT_FLOAT_EQ(first->ScaleY, 2.0f);
    EXPECT_EQ(first->MColor, ColorManager::TARGET_LINE_PURSUE_COLOR);

    line->Update(false, {1, 0, 57.65f}, {1, 0, 57.85f}, ColorManager::TARGET_LINE_MOVEMENT_COLOR);
    EXPECT_EQ(line->TargetLine(), nullptr);
    EXPECT_FALSE(line->IsDisplaying());
    // Hiding the line drops its pointer at once but only marks the particle as ended. It is read
    // here before the next redraw and not used afterwards.
    EXPECT_TRUE(first->IsEnd());
    Redraw();
    // A line that was hidden can be shown again through the same controller, with no new
    // CreateTargetLine.
    line->Update(true, {1, 0, 57.65f}, {5, 0, 57.85f}, ColorManager::TARGET_LINE_MOVEMENT_COLOR);
    EXPECT_NE(line->TargetLine(), nullptr);
    line->Release();
    line->Release();
    Redraw();
    Redraw();
    EXPECT_EQ(Floor().size, 0);
}

TEST_F(OverlaysTest, BulletsFlyAndBurstOnTheCeiling) {
    BulletEffects effects(particles);
    effects.ShowFlyEffect(WarParticleType::BULLET_ROCK, {0, 0, 57.55f}, {8, 0, 57.55f}, 1.0f, 1, 1,
                          {1, 0, 0, 0});
    effects.ShowHitEffect(WarParticleType::BULLET_BOOM_ROCK, {8, 0, 57.6f}, 0.5f, 3.6f, {1, 0, 0, 0});
    const auto& ceiling = particles.LayerParticles(Layer::CEILING);
    // Both effects land on the ceiling layer in the order they were made, so index 0 is the flying
    // rock and index 1 the burst.
    ASSERT_EQ(ceiling.size, 2);
    Redraw(0.5f);
    // After 0.5 s of a flight of 1 s the rock has covered half of the 8 units.
    EXPECT_NEAR(ceiling[0]->WorldPos.x, 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ceiling[1]->ScaleY, 3.6f);
    EXPECT_EQ(ceiling[1]->MColor, (platform::Color{1, 1, 1, 1}));
    // This brings the total to 1.1 s, past the end of the flight; the redraw with no time added
    // lets the ended particles be cleared before the count.
    Redraw(0.6f);
    Redraw(0.0f);
    EXPECT_EQ(ceiling.size, 0);
}

TEST_F(OverlaysTest, InstallFillsTheBattleHooksAndUninstallEmptiesThem) {
    PresentationHooks::Install();
    EXPECT_EQ(&battle::BattleHooks::Particles(), &WarParticleManager::Instance());
    EXPECT_EQ(&battle::BattleHooks::Colors(), &ColorManager::Instance());
    EXPECT_EQ(&battle::BattleHooks::Animations(), &UnitTexAnimManager::Instance());
    EXPECT_EQ(&battle::BattleHooks::Overlays(), &CommanderOverlays::Instance());
    EXPECT_EQ(&battle::BulletsManager::Instance().Effects(), &BulletEffects::Instance());
    // The cast gives both sides the same interface type, because the address of that base may
    // differ from the address of the whole object.
    EXPECT_EQ(&battle::CommandItemHooks::FormParticles(),
              static_cast<battle::IFormParticles*>(&WarParticleManager::Instance()));
    // The hooks are shared by the whole process, so leaving them filled would carry these
    // instances into later tests.
    PresentationHooks::Uninstall();
    EXPECT_NE(&battle::BattleHooks::Particles(), &WarParticleManager::Instance());
    EXPECT_NE(&battle::BattleHooks::Overlays(), &CommanderOverlays::Instance());
    EXPECT_NE(&battle::BulletsManager::Instance().Effects(), &BulletEffects::Instance());
    EXPECT_NE(&battle::CommandItemHooks::FormParticles(),
              static_cast<battle::IFormParticles*>(&WarParticleManager::Instance()));
}

}  // namespace
}  // namespace presentation
