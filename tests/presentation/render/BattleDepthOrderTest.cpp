// Every kind of thing a battle draws, stacked at one spot at its own battle depth, drawn through
// the unit atlases, the three particle layers and the renderer's ordering: each must cover what
// lies deeper and be covered by what lies nearer, as the depth constants say.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/WarUtils.h"
#include "core/MyRandom.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "presentation/PresentationFixtures.h"
#include "presentation/UnitTexAnimManager.h"
#include "presentation/WarParticleManager.h"
#include "presentation/render/OffscreenBattleView.h"

namespace presentation {
namespace {

using battle::WarUtils;
using data::TroopType;
using data::WarParticleType;
using platform::Color32;

constexpr int W = 640, H = 360;  // orthographic size 9: 20 pixels per world unit

enum class Layer { FLOOR, MID, UNITS, CEILING };

// One thing drawn, as a square of `size` world units in a colour of its own.
struct Stacked {
    const char* what;
    Layer layer;
    WarParticleType effect;  // for particles
    TroopType unit;          // for units
    float z;
    Color32 colour;
};

// Deepest first; each square smaller than the one behind it, so that each shows as a ring.
const std::vector<Stacked>& Stack() {
    static const std::vector<Stacked> stack{
        {"dead troop",
         Layer::FLOOR,
         WarParticleType::TROOP_DEAD,
         TroopType::DEFAULT,
         WarUtils::TROOPS_DEAD_PARTICLES_POS_Z,
         {90, 30, 30, 255}},
        {"target line",
         Layer::FLOOR,
         WarParticleType::TARGET_LINE,
         TroopType::DEFAULT,
         WarUtils::TARGET_LINE_WORLD_POS_Z,
         {200, 80, 80, 255}},
        {"commander disc",
         Layer::FLOOR,
         WarParticleType::CMD_BG,
         TroopType::DEFAULT,
         WarUtils::CMD_BG_WORLD_POS_Z,
         {90, 140, 230, 255}},
        {"live bar",
         Layer::FLOOR,
         WarParticleType::LIVE_BAR_F,
         TroopType::DEFAULT,
         WarUtils::CMD_LIVE_BAR_WORLD_POS_Z,
         {180, 190, 50, 255}},
        {"level badge",
         Layer::MID,
         WarParticleType::LEVEL_3,
         TroopType::DEFAULT,
         WarUtils::CMD_BG_WORLD_POS_Z - 0.02f,
         {240, 190, 0, 255}},
        {"fleeing troop",
         Layer::MID,
         WarParticleType::TROOP_FLEE,
         TroopType::DEFAULT,
         WarUtils::TROOP_FLEE_POS_Z,
         {150, 150, 150, 255}},
        {"troop",
         Layer::UNITS,
         WarParticleType::NONE,
         TroopType::SWORD,
         WarUtils::TROOP_WORLD_POS_Z,
         {40, 60, 200, 255}},
        {"commander",
         Layer::UNITS,
         WarParticleType::NONE,
         TroopType::CMD_SWORDSMAN_1,
         WarUtils::WARBASE_WORLD_POS_Z,
         {0, 160, 80, 255}},
        {"bullet boom",
         Layer::CEILING,
         WarParticleType::BULLET_BOOM_ROCK,
         TroopType::DEFAULT,
         WarUtils::BULLET_BOOM_POS_Z,
         {255, 150, 0, 255}},
        {"bullet",
         Layer::CEILING,
         WarParticleType::BULLET_ROCK,
         TroopType::DEFAULT,
         WarUtils::BULLET_POS_Z,
         {120, 110, 100, 255}},
        {"hit mark",
         Layer::CEILING,
         WarParticleType::BE_HURTED,
         TroopType::DEFAULT,
         WarUtils::NORMAL_ATK_EFFECT_PARTICLES_POS_Z,
         {255, 0, 200, 255}},
        {"dismissal",
         Layer::CEILING,
         WarParticleType::FORMATION_DISMISS_PLAYER,
         TroopType::DEFAULT,
         WarUtils::FORMATION_DISMISS_EFFECT_POS_Z,
         {0, 230, 230, 255}},
    };
    return stack;
}

float SizeOf(size_t i) {
    return 12.0f - static_cast<float>(i);
}

// An atlas of one pixel in the unit's colour; every frame is a `size` square.
struct SolidAtlas {
    std::vector<uint8_t> pixels;
    UnitTexAnimRecord record;
    SolidAtlas(TroopType type, Color32 colour, float size) {
        pixels = {colour.r, colour.g, colour.b, colour.a};
        record.MType = type;
        record.IsPlayer = true;
        record.width = 1;
        record.height = 1;
        record.pixels = pixels;
        for (auto& frames : record.frames)
            for (int k = 0; k < record.FrameCount(); ++k)
                frames.push_back({size, size, {0.0f, 0.0f}, {0, 0, 1, 1}});
    }
};

TEST(BattleDepthOrder, EachLayerCoversWhatLiesDeeperAndIsCoveredByWhatLiesNearer) {
    auto engine = rendertest::MakeOffscreenEngine(W, H, std::nullopt);
    ASSERT_EQ(engine->Kind(), platform::BackendKind::Headless) << "no EGL offscreen context";
    auto& camera = rendertest::AddBattleCamera(*engine, {0, 0, 0, 1});
    camera.SetOrthographicSize(9.0f);
    const int32_t seeds[] = {0, 0, 0, 0};
    core::MyRandom::SetSeeds(seeds);
    fixtures::ManualClock clock;

    // One effect record and one sheet row of its own colour per particle kind in the stack.
    const auto& stack = Stack();
    std::vector<WarParticleData> effects;
    WarParticleSheet sheet;
    std::vector<uint8_t> sheetPixels;
    std::vector<SolidAtlas> atlases;
    atlases.reserve(stack.size());
    for (size_t i = 0; i < stack.size(); ++i) {
        const Stacked& s = stack[i];
        if (s.layer == Layer::UNITS) {
            atlases.emplace_back(s.unit, s.colour, SizeOf(i));
            continue;
        }
        const auto clip = static_cast<ParticleAnimType>(data::EnumValue(s.effect));
        effects.push_back(fixtures::Effect(s.effect, clip, 0, false, false));
        sheetPixels.insert(sheetPixels.end(), {s.colour.r, s.colour.g, s.colour.b, s.colour.a});
    }
    sheet.width = 1;
    sheet.height = static_cast<int32_t>(effects.size());
    sheet.pixels = sheetPixels;
    for (size_t row = 0; row < effects.size(); ++row)
        sheet.entries.push_back({effects[row].MAnimType,
                                 {0.0f, static_cast<float>(row) / static_cast<float>(sheet.height), 1.0f,
                                  1.0f / static_cast<float>(sheet.height)}});

    auto particles = std::make_unique<WarParticleManager>();
    auto anims = std::make_unique<UnitTexAnimManager>();
    particles->LoadParticleDatas(WarParticleManager::WriteRecords(effects), "test/WP");
    particles->LoadParticleSheet(sheet.WriteFile(), "test/SP");
    particles->ApplyWarDatas();
    std::vector<UnitTexAnimRecord> records;
    for (const auto& atlas : atlases) records.push_back(atlas.record);
    anims->LoadAnimData(UnitTexAnimRecord::WriteFile(records), "test/TAT");

    // Created in a shuffled order, so that creation order cannot stand in for depth.
    const platform::Quat level(1.0f, 0.0f, 0.0f, 0.0f);
    const platform::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i : {5u, 0u, 9u, 3u, 7u, 11u, 1u, 6u, 10u, 2u, 8u, 4u}) {
        const Stacked& s = stack[i];
        const platform::Vec3 at(0.0f, 0.0f, s.z);
        const float size = SizeOf(i);
        switch (s.layer) {
            case Layer::FLOOR:
                particles->CreateFloorParticle(at, std::nullopt, 1, s.effect, size, size, level, white);
                break;
            case Layer::MID:
                particles->CreateMidParticle(at, std::nullopt, 1, s.effect, size, size, level, white);
                break;
            case Layer::CEILING:
                particles->CreateCeilingParticle(at, std::nullopt, 1, s.effect, size, size, level, white);
                break;
            case Layer::UNITS:
                anims->CreateUnitAnimCtrl(s.unit, true, level, at, white, 5)->Update(at, white);
                break;
        }
    }
    anims->Update_PerFrame();
    particles->UpdateParticles_PerFrame();
    engine->RunFrame();
    const platform::Image image = engine->GetRenderer().ReadScreen();

    // Along +x, the band of square i lies between the half-sizes of squares i + 1 and i.
    for (size_t i = 0; i < stack.size(); ++i) {
        const float x = (SizeOf(i) / 2.0f + (i + 1 < stack.size() ? SizeOf(i + 1) / 2.0f : 0.0f)) / 2.0f;
        const Color32 got = image.At(W / 2 + static_cast<int>(x * 20.0f), H / 2);
        const Color32 want = stack[i].colour;
        EXPECT_TRUE(std::abs(got.r - want.r) <= 3 && std::abs(got.g - want.g) <= 3 &&
                    std::abs(got.b - want.b) <= 3)
            << "the " << stack[i].what << " at depth " << stack[i].z << " is hidden: (" << int(got.r) << ", "
            << int(got.g) << ", " << int(got.b) << ") shows there";
    }

    anims.reset();
    particles.reset();
    engine.reset();
}

}  // namespace
}  // namespace presentation
