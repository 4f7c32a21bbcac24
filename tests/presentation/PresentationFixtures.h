#pragma once
// Hand-made unit atlases, particle sheets and effect tables for the presentation tests, built
// with the game's own writers, and a manual battle clock and frame time.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/BinaryWriter.h"
#include "presentation/PresentationClock.h"
#include "presentation/UnitTexAnimRecord.h"
#include "presentation/WarParticleData.h"
#include "presentation/WarParticleManager.h"
#include "presentation/WarParticleSheet.h"

namespace fixtures {

// Installs a battle clock and a frame time the test sets by hand; puts the defaults back.
class ManualClock {
public:
    ManualClock() {
        auto& clock = presentation::PresentationClock::Instance();
        clock.SetWarTimeSource([this] { return warTime; });
        clock.SetDeltaTimeSource([this] { return deltaTime; });
    }
    ~ManualClock() {
        auto& clock = presentation::PresentationClock::Instance();
        clock.SetWarTimeSource({});
        clock.SetDeltaTimeSource({});
    }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    float warTime = 0.0f;
    float deltaTime = 1.0f / 60.0f;
};

// A unit atlas record with its own pixels. Frame k of animation a is (1 + a) wide and
// (0.5 + 0.1 k) high, offset (0.1 k, 0), in atlas cell (k, a) of a 12 x 3 grid.
struct AtlasFixture {
    std::vector<uint8_t> pixels;
    presentation::UnitTexAnimRecord record;

    AtlasFixture(data::TroopType type, bool isPlayer, bool detailed = false, int32_t width = 4,
                 int32_t height = 2, uint8_t shade = 200) {
        record.MType = type;
        record.IsPlayer = isPlayer;
        record.IsMoreDetailsVer = detailed;
        record.width = width;
        record.height = height;
        pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, shade);
        record.pixels = pixels;
        for (int32_t a = 0; a < presentation::UNIT_ANIM_TYPE_COUNT; ++a)
            for (int32_t k = 0; k < record.FrameCount(); ++k) {
                presentation::UnitTexAnimFrame frame;
                frame.Width = 1.0f + static_cast<float>(a);
                frame.Height = 0.5f + 0.1f * static_cast<float>(k);
                frame.Offset = {0.1f * static_cast<float>(k), 0.0f};
                frame.UV = {static_cast<float>(k) / 12.0f, static_cast<float>(a) / 3.0f, 1.0f / 12.0f,
                            1.0f / 3.0f};
                record.frames[static_cast<size_t>(a)].push_back(frame);
            }
    }
};

inline std::vector<uint8_t> AtlasFile(const std::vector<const AtlasFixture*>& atlases) {
    std::vector<presentation::UnitTexAnimRecord> records;
    for (const auto* atlas : atlases) records.push_back(atlas->record);
    return presentation::UnitTexAnimRecord::WriteFile(records);
}

// An effect record.
inline presentation::WarParticleData Effect(
    data::WarParticleType type, presentation::ParticleAnimType clip, float animInv, bool loop,
    bool autoDestroy,
    presentation::WarParticleActionType action = presentation::WarParticleActionType::NONE) {
    presentation::WarParticleData record;
    record.MType = type;
    record.MAnimType = clip;
    record.AnimInv = animInv;
    record.IsAnimLoop = loop;
    record.IsAutoDestroy = autoDestroy;
    record.ParticleActionType = action;
    return record;
}

// A sheet of `width` x `height` pixels of one colour with `frames` frames per clip, each a
// horizontal strip cell: frame i of a clip at x = i / frames.
struct SheetFixture {
    std::vector<uint8_t> pixels;
    presentation::WarParticleSheet sheet;

    SheetFixture(std::vector<presentation::ParticleAnimType> clips, int32_t frames, int32_t width = 4,
                 int32_t height = 4, platform::Color32 colour = {255, 255, 255, 255}) {
        sheet.width = width;
        sheet.height = height;
        for (int32_t i = 0; i < width * height; ++i)
            pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, colour.a});
        sheet.pixels = pixels;
        const float rows = static_cast<float>(clips.size());
        for (int32_t f = 0; f < frames; ++f)  // interleaved: every clip's frame f, then f + 1
            for (size_t c = 0; c < clips.size(); ++c)
                sheet.entries.push_back(
                    {clips[c],
                     {static_cast<float>(f) / static_cast<float>(frames), static_cast<float>(c) / rows,
                      1.0f / static_cast<float>(frames), 1.0f / rows}});
    }
    std::vector<uint8_t> Bytes() const { return sheet.WriteFile(); }
};

// Loads `effects` and a sheet with `frames` frames for each of their clips into `manager`.
inline void LoadEffects(presentation::WarParticleManager& manager,
                        const std::vector<presentation::WarParticleData>& effects, int32_t frames = 4) {
    manager.LoadParticleDatas(presentation::WarParticleManager::WriteRecords(effects), "test/WP");
    std::vector<presentation::ParticleAnimType> clips;
    for (const auto& e : effects) clips.push_back(e.MAnimType);
    manager.LoadParticleSheet(SheetFixture(clips, frames).Bytes(), "test/SP");
}

}  // namespace fixtures
