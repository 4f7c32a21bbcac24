// A steady battle frame of the presentation allocates nothing: units commanded and updated,
// every atlas rebuilt, effects borrowed from the pool, stopped and redrawn. Counted by the
// test executable's counting allocator.
#include <gtest/gtest.h>

#include <vector>

#include "battle/WarUtils.h"
#include "core/MyRandom.h"
#include "counting/AllocationCount.h"
#include "presentation/PresentationFixtures.h"
#include "presentation/UnitTexAnimManager.h"

namespace presentation {
namespace {

using data::TroopType;
using fixtures::Effect;

// Runs a busy battle frame over and over and demands that, once warmed up, it makes no heap
// allocation. Six hundred units share three atlases and take turns to attack, run and stand, while
// thirty effects are requested in each frame. The runFrame lambda moves the clock, commands and
// updates the units, requests the effects and then lets both managers rebuild. Sixty uncounted
// frames come first, so that pools and buffers can reach their working size; the allocation
// counter is then compared across 120 more.
TEST(FrameAllocationTest, ASteadyFrameOfUnitsAndEffectsAllocatesNothing) {
    // The seeds are fixed and all different, running 0, 37, 74 and so on and wrapping at 1000, so
    // that each run draws the same numbers.
    std::vector<int32_t> seeds;
    for (int32_t i = 0; i < 100; ++i) seeds.push_back((i * 37) % 1000);
    core::MyRandom::SetSeeds(seeds);
    fixtures::ManualClock clock;

    UnitTexAnimManager anims;
    fixtures::AtlasFixture a(TroopType::SWORD, true), b(TroopType::SWORD, false, true),
        c(TroopType::LONG_BOW, true);
    anims.LoadAnimData(fixtures::AtlasFile({&a, &b, &c}), "test/TAT");
    std::vector<UnitTexAnimController*> units;
    // Each pair of kind and side matches one of the three atlases loaded above, and i % 3 deals
    // 200 units to each pair.
    const TroopType kinds[] = {TroopType::SWORD, TroopType::SWORD, TroopType::LONG_BOW};
    const bool sides[] = {true, false, true};
    for (int i = 0; i < 600; ++i)
        units.push_back(anims.CreateUnitAnimCtrl(kinds[i % 3], sides[i % 3], {1, 0, 0, 0},
                                                 {0.1f * static_cast<float>(i), 0, 57.7f}, {1, 1, 1, 1}, 4));

    WarParticleManager particles;
    fixtures::LoadEffects(
        particles, {Effect(data::WarParticleType::MELEE_ATK, ParticleAnimType::MELEE_ATK, 0.05f, false, true),
                    Effect(data::WarParticleType::BE_HURTED, ParticleAnimType::BE_HURTED, 0.05f, true, true,
                           WarParticleActionType::SHAKE),
                    Effect(data::WarParticleType::TROOP_FLEE, ParticleAnimType::TROOP_FLEE, 0.1f, true, true,
                           WarParticleActionType::FLY)});
    particles.ApplyWarDatas();

    int frame = 0;
    auto runFrame = [&] {
        clock.warTime += 1.0f / 30.0f;
        ++frame;
        for (size_t i = 0; i < units.size(); ++i) {
            // The unit's index shifts its phase, so in each frame exactly 15 of the 600 units
            // attack, 15 start to run and 15 stand. Unit 0 runs at frame 10, stands at 25 and
            // attacks at 40.
            const int phase = (static_cast<int>(i) + frame) % 40;
            if (phase == 0) units[i]->Attack(battle::WarUtils::GetQuaternionByEulerAngles(90.0f));
            if (phase == 10) units[i]->Run(battle::WarUtils::GetQuaternionByEulerAngles(-90.0f));
            if (phase == 25) units[i]->Stand(battle::WarUtils::GetQuaternionByEulerAngles(0.0f));
            // A small step every frame keeps the unit positions changing, so the rebuild works on
            // new data.
            units[i]->Update(units[i]->WorldPos() + platform::Vec3(0.001f, 0, 0), {1, 1, 1, 1});
        }
        for (int k = 0; k < 10; ++k) {
            particles.CreateCeilingParticle({0, 0, 57.4f}, std::nullopt, 0.3f,
                                            data::WarParticleType::MELEE_ATK, 3.2f, 0.8f, {1, 0, 0, 0},
                                            {1, 1, 1, 1});
            particles.CreateCeilingParticle({0, 0, 57.4f}, std::nullopt, 0.2f,
                                            data::WarParticleType::BE_HURTED, 1, 1, {1, 0, 0, 0},
                                            {1, 1, 1, 1});
            particles.CreateMidParticle({0, 0, 57.75f}, platform::Vec3{5, 5, 57.75f}, 0.5f,
                                        data::WarParticleType::TROOP_FLEE, 1.2f, 1.2f, {1, 0, 0, 0},
                                        {1, 1, 1, 1});
        }
        // The rebuilds come last, so that they take in this frame's commands, positions and new
        // effects.
        anims.Update_PerFrame();
        particles.UpdateParticles_PerFrame();
    };
    // Sixty frames cover more than one full cycle of 40, so every unit has been given each command
    // before counting starts.
    for (int warm = 0; warm < 60; ++warm) runFrame();
    const uint64_t before = testsupport::AllocationCount();
    // These are three full cycles, or 4 s of war time, so a rare allocation tied to one phase
    // would be caught too.
    for (int i = 0; i < 120; ++i) runFrame();
    EXPECT_EQ(testsupport::AllocationCount() - before, 0u);
    // These last checks rule out an empty success: a frame that drew no units or kept no effects
    // would allocate nothing either.
    EXPECT_GT(anims.UnitTexAnimList()[0]->Meshes().MeshAt(0).VertexCount(), 0u);
    EXPECT_GT(particles.LayerParticles(WarParticleManager::Layer::CEILING).size, 0);
}

}  // namespace
}  // namespace presentation
