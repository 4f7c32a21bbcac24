// Units and effects drawn by the GLES device on the EGL offscreen backend: the atlas cell of each
// unit's frame at its place with its tint, effects cut by their height factor, and the layers in
// depth order around the units.
#include <gtest/gtest.h>

#include <memory>

#include "battle/WarUtils.h"
#include "core/MyRandom.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "presentation/ColorManager.h"
#include "presentation/PresentationFixtures.h"
#include "presentation/UnitTexAnimManager.h"
#include "presentation/render/OffscreenBattleView.h"

namespace presentation {
namespace {

using data::TroopType;
using platform::Color32;

// At this scale the view spans x from -16 to 16 and y from -9 to 9, so units at x = -10, 0 and 10
// with their 4-unit quads fit whole. The factor 10 in At and the orthographic size in SetUp both
// rest on these numbers and have to change together with them.
constexpr int W = 320, H = 180;  // orthographic size 9: 10 pixels per world unit

::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 3) {
    // The bytes are widened to int, so the difference can go negative before std::abs. The
    // tolerance is inclusive: against 75, a 78 passes and a 79 fails. Alpha is not compared.
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure()
               << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ") is not ("
               << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ")";
    return ::testing::AssertionSuccess();
}

// An atlas of 12 x 3 cells of 4 x 4 pixels; cell (frame, animation) is red for idle, green for
// run and blue for attack, brighter with the frame. Every frame is a 4 x 4 world-unit quad.
struct ColourAtlas {
    std::vector<uint8_t> pixels;
    UnitTexAnimRecord record;
    ColourAtlas(TroopType type, bool isPlayer) {
        record.MType = type;
        record.IsPlayer = isPlayer;
        record.width = 48;
        record.height = 12;
        pixels.resize(48 * 12 * 4);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 48; ++x) {
                // Integer division maps 4 pixels to one cell: pixel (13, 9) gives frame 3,
                // animation 2.
                const int frame = x / 4, anim = y / 4;
                uint8_t* p = &pixels[static_cast<size_t>((y * 48 + x) * 4)];
                // Steps of 10 keep neighbouring frames well outside Near's tolerance of 3, and the
                // twelfth column reaches 250, which still fits a byte.
                const auto level = static_cast<uint8_t>(140 + frame * 10);
                p[0] = anim == 0 ? level : 0;
                p[1] = anim == 1 ? level : 0;
                p[2] = anim == 2 ? level : 0;
                p[3] = 255;
            }
        record.pixels = pixels;
        // Eight of the twelve columns become frames. The last four numbers are the cell's
        // rectangle as fractions of the atlas: attack frame 3 starts at (3/12, 2/3), which is
        // pixel (12, 8).
        for (int a = 0; a < 3; ++a)
            for (int k = 0; k < 8; ++k)
                record.frames[static_cast<size_t>(a)].push_back(
                    {4.0f, 4.0f, {0.0f, 0.0f}, {k / 12.0f, a / 3.0f, 1.0f / 12.0f, 1.0f / 3.0f}});
    }
};

class PresentationPixels : public ::testing::Test {
protected:
    void SetUp() override {
        engine = rendertest::MakeOffscreenEngine(W, H, 1.0f / 60.0f);
        // A fatal failure in SetUp keeps the test body from running, so no pixel is read from
        // another backend.
        ASSERT_EQ(engine->Kind(), platform::BackendKind::Headless) << "no EGL offscreen context";
        auto& camera = rendertest::AddBattleCamera(*engine, {0, 0, 0, 1});
        camera.SetOrthographicSize(9.0f);
        // The generator is seeded through a static call, so equal seeds here keep its draws from
        // depending on which tests ran before.
        const int32_t seeds[] = {0, 0, 0, 0};
        core::MyRandom::SetSeeds(seeds);
    }
    // Both managers are released while the engine still exists.
    void TearDown() override {
        anims.reset();
        particles.reset();
        engine.reset();
    }
    // Runs one whole engine frame and then reads the screen. The managers' per-frame updates have
    // to be called before it, or the picture lacks what they submit.
    platform::Image Frame() {
        engine->RunFrame();
        return engine->GetRenderer().ReadScreen();
    }
    // Turns a world position into a pixel with the origin at the centre and y growing upwards:
    // (-10, 2.5) becomes (60, 115). The position must lie inside the view, and x = 16 would
    // already be column 320, one past the last.
    Color32 At(const platform::Image& image, float x, float y) const {
        return image.At(static_cast<int>(W / 2 + x * 10), static_cast<int>(H / 2 + y * 10));
    }

    fixtures::ManualClock clock;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<UnitTexAnimManager> anims = std::make_unique<UnitTexAnimManager>();
    std::unique_ptr<WarParticleManager> particles = std::make_unique<WarParticleManager>();
};

TEST_F(PresentationPixels, EachUnitShowsItsFramesCellAtItsPlaceWithItsTint) {
    ColourAtlas atlas(TroopType::SWORD, true);
    anims->LoadAnimData(UnitTexAnimRecord::WriteFile(std::vector<UnitTexAnimRecord>{atlas.record}),
                        "test/TAT");
    auto* idle =
        anims->CreateUnitAnimCtrl(TroopType::SWORD, true, {1, 0, 0, 0}, {-10, 0, 57.7f}, {1, 1, 1, 1}, 5);
    auto* attacker =
        anims->CreateUnitAnimCtrl(TroopType::SWORD, true, {1, 0, 0, 0}, {0, 0, 57.7f}, {1, 1, 1, 1}, 5);
    auto* dimmed =
        anims->CreateUnitAnimCtrl(TroopType::SWORD, true, {1, 0, 0, 0}, {10, 0, 57.7f}, {1, 1, 1, 1}, 5);
    // The switch to attack comes before the first update, so all three steps below count towards
    // the attack frames.
    attacker->Attack({1, 0, 0, 0});
    for (int i = 0; i < 3; ++i) {
        // Three steps add up to 0.1803 of war time, and the attacker is expected to advance one
        // frame in each, from 0 to 3.
        clock.warTime += 0.0601f;
        idle->Update(idle->WorldPos(), {1, 1, 1, 1});
        attacker->Update(attacker->WorldPos(), {1, 1, 1, 1});
        // The tint given to Update replaces the white one from creation, which is how idle frame 1
        // drops from 150 to about 75.
        dimmed->Update(dimmed->WorldPos(), ColorManager::DARK_UNIT_COLOR);
    }
    ASSERT_EQ(attacker->FrameIndex(), 3);
    // Has to follow the Update calls, so that the drawn frame shows their last frame indices and
    // tints.
    anims->Update_PerFrame();
    const platform::Image image = Frame();
    // With no idle pause (the table holds zeros) the idle units are on their second frame.
    ASSERT_EQ(idle->FrameIndex(), 1);
    EXPECT_TRUE(Near(At(image, -10, 0), {150, 0, 0, 255}));
    EXPECT_TRUE(Near(At(image, 0, 0), {0, 0, 170, 255}));     // attack frame 3
    EXPECT_TRUE(Near(At(image, 10, 0), {75, 0, 0, 255}));     // dimmed to about half
    EXPECT_TRUE(Near(At(image, -10, 2.5f), {0, 0, 0, 255}));  // above the 4 x 4 quad
    EXPECT_TRUE(Near(At(image, 5, 0), {0, 0, 0, 255}));       // between units
    // All three units share one atlas, so a single draw call must carry different frames and
    // tints.
    EXPECT_EQ(engine->GetRenderer().LastFrameStats().drawCalls, 1) << "one batch for the pair";
}

TEST_F(PresentationPixels, EffectsAreCutByTheirHeightFactorAndLayeredAroundTheUnits) {
    ColourAtlas atlas(TroopType::SWORD, true);
    anims->LoadAnimData(UnitTexAnimRecord::WriteFile(std::vector<UnitTexAnimRecord>{atlas.record}),
                        "test/TAT");
    // The clock is not advanced, so the unit stays on idle frame 0, whose red is 140.
    anims->CreateUnitAnimCtrl(TroopType::SWORD, true, {1, 0, 0, 0}, {0, 0, 57.7f}, {1, 1, 1, 1}, 5)
        ->Update({0, 0, 57.7f}, {1, 1, 1, 1});
    anims->Update_PerFrame();

    using fixtures::Effect;
    particles->LoadParticleDatas(
        WarParticleManager::WriteRecords(std::vector<WarParticleData>{
            Effect(data::WarParticleType::LIVE_BAR_F, ParticleAnimType::LIVE_BAR_F, 0, false, false),
            Effect(data::WarParticleType::MELEE_ATK, ParticleAnimType::MELEE_ATK, 0, false, false)}),
        "test/WP");
    fixtures::SheetFixture sheet({ParticleAnimType::LIVE_BAR_F, ParticleAnimType::MELEE_ATK}, 1, 4, 4);
    particles->LoadParticleSheet(sheet.Bytes(), "test/SP");
    // Comes after both the effect records and their sheet have been loaded.
    particles->ApplyWarDatas();
    // A bar behind the unit reaching out to its right, half of it shown; a flash in front.
    auto* bar = particles->CreateFloorParticle(
        {4, 0, 58.0f}, std::nullopt, 1, data::WarParticleType::LIVE_BAR_F, 6, 4, {1, 0, 0, 0}, {1, 1, 0, 1});
    // The bar is 6 x 4 around (4, 0), so it covers x 1 to 7 and y -2 to 2. Half the height leaves
    // y -2 to 0. The factor is set before the per-frame update that submits the bar.
    bar->HeightFactor = 0.5f;
    particles->CreateCeilingParticle({-2, 0, 57.4f}, std::nullopt, 1, data::WarParticleType::MELEE_ATK, 2, 2,
                                     {1, 0, 0, 0}, {0, 1, 1, 1});
    particles->UpdateParticles_PerFrame();
    const platform::Image image = Frame();
    EXPECT_TRUE(Near(At(image, 5, -1), {255, 255, 0, 255})) << "the lower half of the bar";
    EXPECT_TRUE(Near(At(image, 5, 1), {0, 0, 0, 255})) << "its upper half is cut away";
    // Bar and unit overlap between x 1 and 2. The camera looks along +z, so the unit at 57.7 hides
    // the bar at 58.0.
    EXPECT_TRUE(Near(At(image, 1.5f, -1), {140, 0, 0, 255})) << "the unit over the bar behind it";
    EXPECT_TRUE(Near(At(image, -1.5f, 0), {0, 255, 255, 255})) << "the flash over the unit";
    // The flash covers x -3 to -1 and the unit ends at -2, so this point shows the flash over the
    // bare background.
    EXPECT_TRUE(Near(At(image, -2.5f, 0), {0, 255, 255, 255}));
}

}  // namespace
}  // namespace presentation
