// Battle particles: the "DB/SP" sheet, clip frames, life and motion on the battle clock, the
// pool and the three layers redrawn into meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "battle/WarUtils.h"
#include "core/DataError.h"
#include "platform/EngineRandom.h"
#include "presentation/PresentationFixtures.h"
#include "support/ErrorsAndBytes.h"

namespace presentation {
namespace {

using testsupport::ExceptionOf;

using data::WarParticleType;
using fixtures::Effect;
using Layer = WarParticleManager::Layer;

// The w component comes first, so this is no rotation.
constexpr platform::Quat IDENTITY{1, 0, 0, 0};
constexpr platform::Color WHITE{1, 1, 1, 1};

// Gives each test its own manager and a clock that moves only when told to. Six effects are
// loaded, chosen to cover looping, holding and still clips, particles that end by themselves or
// stay, and the scale, fly and shake motions. Tests create particles, call Redraw, then inspect
// the particles, the pool or the layer meshes.
class WarParticleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // After the clip come the seconds per frame, the loop flag and the auto-destroy flag.
        // Effects that destroy themselves need a long life in tests that watch them for long.
        fixtures::LoadEffects(
            manager,
            {Effect(WarParticleType::UNIT_BG, ParticleAnimType::UNIT_BG, 0.1f, true, false),
             Effect(WarParticleType::TROOP_DEAD, ParticleAnimType::TROOP_DEAD, 0.1f, false, true),
             Effect(WarParticleType::INPUT_CONFIRM, ParticleAnimType::INPUT_CONFIRM, 0.0f, true, true),
             Effect(WarParticleType::LEVEL_1, ParticleAnimType::LEVEL_1, -1.0f, false, false,
                    WarParticleActionType::SCALE),
             Effect(WarParticleType::BULLET_ROCK, ParticleAnimType::BULLET_ROCK, 0.1f, true, false,
                    WarParticleActionType::FLY),
             Effect(WarParticleType::BE_HURTED, ParticleAnimType::BE_HURTED, 0.1f, true, true,
                    WarParticleActionType::SHAKE)});
        // Same order as at the start of a next battle: Reset, then ApplyWarDatas. Afterwards 800
        // particles are pooled and the floor layer has one mesh.
        manager.Reset();
        manager.ApplyWarDatas();
    }
    WarParticle* Floor(WarParticleType type, float live = 1.0f, platform::Vec3 at = {0, 0, 58},
                       std::optional<platform::Vec3> to = std::nullopt, float sx = 1, float sy = 1) {
        return manager.CreateFloorParticle(at, to, live, type, sx, sy, IDENTITY, WHITE);
    }
    // Advances the battle clock and redraws.
    void Redraw(float seconds) {
        // The clock moves first, so a particle created just before Redraw(0.5f) is drawn at age
        // 0.5, not 0.
        clock.warTime += seconds;
        manager.UpdateParticles_PerFrame();
    }
    // The index matters only once a layer overflows its first mesh; otherwise everything is in
    // mesh 0.
    const platform::Mesh& FloorMesh(int32_t index = 0) {
        return manager.LayerMeshes(Layer::FLOOR).MeshAt(index);
    }

    // Declared before the manager, so it is constructed first and destroyed last.
    fixtures::ManualClock clock;
    WarParticleManager manager;
};

TEST_F(WarParticleTest, SheetFramesAreGroupedByClipInFileOrder) {
    const auto& frames = manager.GetClipFrames(ParticleAnimType::UNIT_BG);
    ASSERT_EQ(frames.size, 4);
    for (int32_t f = 0; f < 4; ++f) EXPECT_FLOAT_EQ(frames[f].x, 0.25f * static_cast<float>(f));
    // A clip without frames gives an empty list instead of an error.
    EXPECT_EQ(manager.GetClipFrames(ParticleAnimType::MAX_INT).size, 0);
    ASSERT_TRUE(manager.HasSheet());
    EXPECT_EQ(manager.ParticleMat()->MainTexture()->Width(), 4);

    fixtures::SheetFixture sheet({ParticleAnimType::UNIT_BG, ParticleAnimType::LR_ATK}, 3, 8, 2);
    const auto bytes = sheet.Bytes();
    // Two clips of three frames make 6 entries. The 12 fixed bytes are 8 ahead of the pixels and a
    // 4-byte count after them; the 8 by 2 pixels take 4 bytes each.
    ASSERT_EQ(bytes.size(), 12 + 8 * 2 * 4 + 6 * WarParticleSheet::ENTRY_BYTES);
    const WarParticleSheet back = WarParticleSheet::Read(bytes, "test/SP");
    EXPECT_EQ(back.entries, sheet.sheet.entries);
    EXPECT_EQ(back.width, 8);
}

TEST_F(WarParticleTest, BadSheetsAreRefusedAndKeepTheOldOne) {
    fixtures::SheetFixture good({ParticleAnimType::UNIT_BG}, 1);
    auto unknownClip = good.Bytes();
    // Offsets skip 8 leading bytes, 64 pixel bytes and the 4-byte count. The clip takes the
    // entry's first 4 bytes and the rectangle follows, so 3 bytes further on is the high byte of
    // x.
    unknownClip[8 + 64 + 4] = 15;  // the first entry's clip: 15 is not used
    auto outside = good.Bytes();
    outside[8 + 64 + 4 + 4 + 3] = 0x40;  // x = 2.0
    auto cut = good.Bytes();
    cut.pop_back();
    struct Case {
        std::vector<uint8_t> bytes;
        const char* expected;
    };
    // The cut file has 19 of the 20 bytes its one entry needs. The last sheet is well formed but
    // is refused because the loaded effects also show clips it has no frames for, so a sheet has
    // to match the effect table in use.
    const Case cases[] = {
        {unknownClip, "entry 0: field ParticleAnimType: 15 is not a known clip"},
        {outside, "entry 0: field rectangle"},
        {cut, "field count: 1 entries do not fit in the 19 bytes left"},
        {good.Bytes(), "no frames for clip TROOP_DEAD, which effect TROOP_DEAD shows"},
    };
    // Comparing the pointer shows that a refused sheet leaves the very same material in place, not
    // a rebuilt one.
    const auto* material = manager.ParticleMat().get();
    for (const auto& c : cases) {
        const std::string message = ExceptionOf([&] { manager.LoadParticleSheet(c.bytes, "test/SP2"); });
        EXPECT_NE(message.find("test/SP2"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_EQ(manager.ParticleMat().get(), material);
    }
}

TEST_F(WarParticleTest, ClipsLoopHoldOrStandStill) {
    auto* loop = Floor(WarParticleType::UNIT_BG);
    auto* hold = Floor(WarParticleType::TROOP_DEAD, 100.0f);
    auto* still = Floor(WarParticleType::INPUT_CONFIRM, 100.0f);
    std::vector<int32_t> loops, holds;
    for (int i = 0; i < 7; ++i) {
        // Slightly more than the 0.1 s frame time, so that rounding cannot leave a redraw just
        // short of the next frame. Each redraw then moves the clip by exactly one.
        Redraw(0.1001f);
        loops.push_back(loop->AnimClipIndex);
        holds.push_back(hold->AnimClipIndex);
        EXPECT_EQ(still->AnimClipIndex, 0);
    }
    EXPECT_EQ(loops, (std::vector<int32_t>{1, 2, 3, 0, 1, 2, 3}));
    EXPECT_EQ(holds, (std::vector<int32_t>{1, 2, 3, 3, 3, 3, 3}));
    // What is drawn is that frame's cell of the sheet.
    const auto v = FloorMesh().Vertices();
    // Quad 2 starts at vertex 8. The loop ends on frame 3, and with four frames side by side that
    // cell begins at 3 * 0.25.
    EXPECT_FLOAT_EQ(v[4 * 2].uv.x, 0.75f);  // the looping disc, created first, is drawn last
}

TEST_F(WarParticleTest, AnAutoDestroyingParticleIsDrawnInTheRedrawThatEndsItThenPooled) {
    auto* dead = Floor(WarParticleType::TROOP_DEAD, 0.5f);
    const int32_t pooled = manager.PooledCount();
    Redraw(0.5f);
    // Age equal to life is not yet the end; only going past it is.
    EXPECT_FALSE(dead->IsEnd());
    Redraw(0.01f);
    // The particle is already back in the pool here, yet it still reports its end, since returning
    // it does not wipe that state.
    EXPECT_TRUE(dead->IsEnd());
    EXPECT_EQ(FloorMesh().VertexCount(), 4u);
    EXPECT_EQ(manager.LayerParticles(Layer::FLOOR).size, 0);
    EXPECT_EQ(manager.PooledCount(), pooled + 1);
    Redraw(0.01f);
    EXPECT_EQ(FloorMesh().VertexCount(), 0u);
}

TEST_F(WarParticleTest, StopShowsOneMoreRedrawAndStoppingTwiceChangesNothing) {
    auto* disc = Floor(WarParticleType::UNIT_BG);
    Floor(WarParticleType::UNIT_BG);
    Redraw(0.01f);
    disc->Stop();
    disc->Stop();
    Redraw(0.01f);
    EXPECT_EQ(FloorMesh().VertexCount(), 8u);
    Redraw(0.01f);
    EXPECT_EQ(FloorMesh().VertexCount(), 4u);
    EXPECT_EQ(manager.LayerParticles(Layer::FLOOR).size, 1);
    // 800 less two created plus one returned. A second Stop that returned the disc again would
    // give 800.
    EXPECT_EQ(manager.PooledCount(), 799);
}

TEST_F(WarParticleTest, ScaleGrowsAlongTheSineAndFlyStopsAtItsEnd) {
    // The sizes passed differ (2 and 5), yet both scales are expected to follow the same curve and
    // peak at 2.
    auto* badge = manager.CreateMidParticle({0, 0, 57}, std::nullopt, 2.0f, WarParticleType::LEVEL_1, 2.0f,
                                            5.0f, IDENTITY, WHITE);
    auto* rock = Floor(WarParticleType::BULLET_ROCK, 2.0f, {0, 0, 57.55f}, platform::Vec3{10, -4, 57.55f});
    EXPECT_EQ(badge->ScaleX, 0.0f);
    EXPECT_EQ(badge->ScaleY, 0.0f);
    struct Step {
        float dt, scale, rockX;
    };
    // The scale follows 2 * sin(pi * t / 4): 1.414 at 1 s, 2 at the life of 2 s, and 0 at 4 s,
    // where it stays instead of turning negative. The rock covers 10 units in its life of 2 s, so
    // it is at 5 after one second and then rests at 10.
    const Step steps[] = {{1.0f, std::sqrt(2.0f), 5.0f},
                          {1.0f, 2.0f, 10.0f},
                          {1.0f, std::sqrt(2.0f), 10.0f},
                          {1.0f, 0.0f, 10.0f},
                          {1.0f, 0.0f, 10.0f}};
    for (const Step& s : steps) {
        Redraw(s.dt);
        EXPECT_NEAR(badge->ScaleX, s.scale, 1e-4f) << clock.warTime;
        EXPECT_NEAR(badge->ScaleY, s.scale, 1e-4f) << clock.warTime;
        EXPECT_NEAR(rock->WorldPos.x, s.rockX, 1e-4f) << clock.warTime;
    }
    EXPECT_FALSE(rock->IsEnd());
    // A travelling effect without a life is already there.
    auto* instant = Floor(WarParticleType::BULLET_ROCK, 0.0f, {0, 0, 57}, platform::Vec3{3, 3, 57});
    Redraw(0.0f);
    EXPECT_EQ(instant->WorldPos, platform::Vec3(3, 3, 57));
}

TEST_F(WarParticleTest, ShakeJittersWithinTenDegreesOfItsStartEveryFiftyMilliseconds) {
    // A fixed seed makes the angles repeatable. The count below depends on it, because two equal
    // angles in a row would hide a change.
    platform::EngineRandom::General().Seed(7);
    // The bounds below are 30 plus and minus 10 throughout, so each jitter is taken from the start
    // and must not add up with earlier ones.
    const platform::Quat start = battle::WarUtils::GetQuaternionByEulerAngles(30.0f);
    auto* hurt = manager.CreateCeilingParticle({0, 0, 57.4f}, std::nullopt, 10.0f, WarParticleType::BE_HURTED,
                                               1, 1, start, WHITE);
    platform::Quat last = hurt->Rot;
    int changes = 0;
    for (int i = 0; i < 20; ++i) {
        Redraw(0.03f);
        const float angle = glm::degrees(glm::roll(hurt->Rot));
        EXPECT_GE(angle, 20.0f - 1e-3f);
        EXPECT_LE(angle, 40.0f + 1e-3f);
        if (hurt->Rot != last) ++changes;
        last = hurt->Rot;
    }
    // 0.6 s at one jitter per more than 0.05 s: every other redraw of 0.03 s.
    EXPECT_EQ(changes, 10);
}

TEST_F(WarParticleTest, QuadIsCutFromTheTopByItsHeightFactorAndTurned) {
    // Uncut, the quad spans x 4 to 6 and y 3 to 7. A factor of 0.25 keeps the lowest quarter of
    // its height, y 3 to 4.
    auto* bar = Floor(WarParticleType::UNIT_BG, 1.0f, {5, 5, 57.82f}, std::nullopt, 2.0f, 4.0f);
    bar->HeightFactor = 0.25f;
    bar->MColor = {1, 0, 0, 0.5f};
    Redraw(0.0f);
    const auto v = FloorMesh().Vertices();
    const platform::Vec3 corners[] = {{4, 3, 57.82f}, {6, 4, 57.82f}, {6, 3, 57.82f}, {4, 4, 57.82f}};
    // A cell is 1/4 wide and 1/6 high, and the texture is cut by the same factor as the quad, so
    // the picture is cropped, not squashed.
    const platform::Vec2 uvs[] = {{0, 0}, {0.25f, 0.25f / 6.0f}, {0.25f, 0}, {0, 0.25f / 6.0f}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(glm::length(v[i].position - corners[i]), 0.0f, 1e-5f) << i;
        EXPECT_NEAR(glm::length(v[i].uv - uvs[i]), 0.0f, 1e-6f) << i;
        EXPECT_EQ(v[i].color, (platform::Color32{255, 0, 0, 128}));
    }
    // With no height left, the top right and bottom right corners coincide. The turn is still
    // about the centre of the uncut quad, which is why the bottom edge stays 2 away from it.
    bar->HeightFactor = 0.0f;
    bar->Rot = battle::WarUtils::GetQuaternionByEulerAngles(90.0f);
    Redraw(0.0f);
    EXPECT_NEAR(glm::length(FloorMesh().Vertices()[1].position - FloorMesh().Vertices()[2].position), 0.0f,
                1e-5f);
    // A quarter turn takes the bottom-left corner (-1, -2) to (2, -1).
    EXPECT_NEAR(FloorMesh().Vertices()[0].position.x, 7.0f, 1e-5f);
    EXPECT_NEAR(FloorMesh().Vertices()[0].position.y, 4.0f, 1e-5f);
}

TEST_F(WarParticleTest, LayersAreSeparateAndOnlyTheFloorLayerHoldsFloorEffects) {
    Floor(WarParticleType::UNIT_BG);
    manager.CreateMidParticle({0, 0, 57.75f}, std::nullopt, 1, WarParticleType::UNIT_BG, 1, 1, IDENTITY,
                              WHITE);
    manager.CreateMidParticle({0, 0, 57.75f}, std::nullopt, 1, WarParticleType::UNIT_BG, 1, 1, IDENTITY,
                              WHITE);
    Redraw(0.0f);
    // The same effect appears in two layers: the create call picks the layer, not the effect type.
    // A layer without particles still has a mesh, just an empty one.
    EXPECT_EQ(manager.LayerMeshes(Layer::FLOOR).MeshAt(0).VertexCount(), 4u);
    EXPECT_EQ(manager.LayerMeshes(Layer::MID).MeshAt(0).VertexCount(), 8u);
    EXPECT_EQ(manager.LayerMeshes(Layer::CEILING).MeshAt(0).VertexCount(), 0u);
    EXPECT_TRUE(manager.LayerMeshes(Layer::FLOOR).MeshAt(0).SortsQuadsByDepth());
}

TEST_F(WarParticleTest, ThePoolGrowsByTwentyWhenItRunsDryAndTheSplitIsAt16250Quads) {
    EXPECT_EQ(manager.PooledCount(), 800);
    for (int i = 0; i < 800; ++i) Floor(WarParticleType::UNIT_BG);
    EXPECT_EQ(manager.ParticlesMade(), 800);
    Floor(WarParticleType::UNIT_BG);
    // The 801st particle finds the pool empty; 20 are made and one is handed out at once, leaving
    // 19.
    EXPECT_EQ(manager.ParticlesMade(), 820);
    EXPECT_EQ(manager.PooledCount(), 19);
    // Continues from the 801 already alive up to 16251, one quad more than a mesh takes.
    for (int i = 801; i < 16251; ++i) Floor(WarParticleType::UNIT_BG);
    Redraw(0.0f);
    EXPECT_EQ(manager.LayerMeshes(Layer::FLOOR).FilledMeshCount(), 2);
    EXPECT_EQ(FloorMesh(0).VertexCount(), 16250u * 4);
    EXPECT_EQ(FloorMesh(1).VertexCount(), 4u);

    // After the battle every particle is back and the next battle starts with them.
    manager.Clear();
    // Clear also takes back particles that are still alive, but drops the layer's meshes; those
    // return only with the set-up calls below.
    EXPECT_EQ(manager.PooledCount(), manager.ParticlesMade());
    EXPECT_EQ(manager.LayerMeshObjectCount(Layer::FLOOR), 0);
    manager.Reset();
    manager.ApplyWarDatas();
    EXPECT_EQ(manager.LayerMeshObjectCount(Layer::FLOOR), 1);
    EXPECT_EQ(manager.LayerParticles(Layer::FLOOR).size, 0);
    EXPECT_EQ(manager.PooledCount(), manager.ParticlesMade());
}

TEST_F(WarParticleTest, TheUprightRotationFollowsTheSideTheLocalPlayerWatchesFrom) {
    EXPECT_EQ(manager.StandParticleRot(), IDENTITY);
    manager.ApplyWarDatas(false);
    // Turning the up vector shows the effect directly: for the other side it points down the y
    // axis.
    const glm::vec3 up = glm::mat3_cast(manager.StandParticleRot()) * glm::vec3(0, 1, 0);
    EXPECT_NEAR(up.y, -1.0f, 1e-5f);
}

TEST_F(WarParticleTest, UnknownEffectsAndAMissingSheet) {
    // LR_ATK is a valid type but is not among the six effects loaded in SetUp, so creating it
    // throws.
    EXPECT_NE(ExceptionOf([&] { Floor(WarParticleType::LR_ATK); }).find("no effect record for LR_ATK"),
              std::string::npos);
    WarParticleManager bare;
    bare.LoadParticleDatas(WarParticleManager::WriteRecords(std::vector<WarParticleData>{
                               Effect(WarParticleType::UNIT_BG, ParticleAnimType::UNIT_BG, 0, true, false)}),
                           "test/WP");
    bare.ApplyWarDatas();
    EXPECT_FALSE(bare.HasSheet());
    // Without a sheet, creation returns null instead of throwing, so callers must check the
    // pointer before using it. Redrawing is still allowed and makes no mesh.
    EXPECT_EQ(bare.CreateFloorParticle({0, 0, 58}, std::nullopt, 1, WarParticleType::UNIT_BG, 1, 1, IDENTITY,
                                       WHITE),
              nullptr);
    bare.UpdateParticles_PerFrame();
    EXPECT_EQ(bare.LayerMeshObjectCount(Layer::FLOOR), 0);
}

}  // namespace
}  // namespace presentation
