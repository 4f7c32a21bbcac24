#pragma once
// One effect kind: the clip of the sprite sheet it shows, how fast and whether the clip loops,
// how the particle moves and whether it ends by itself. Built by the reading constructor from
// "DB/WP" (owned by WarParticleManager) or, by the data build only, from an authored table.
// Read-only once loaded.
#include <cstdint>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "data/SourceRecord.h"
#include "data/WarParticleType.h"
#include "presentation/ParticleAnimType.h"
#include "presentation/WarParticleActionType.h"

namespace presentation {

class WarParticleData {
public:
    static constexpr int32_t RECORD_SIZE = 9;

    data::WarParticleType MType = data::WarParticleType::NONE;
    bool IsAutoDestroy = false;
    ParticleAnimType MAnimType = ParticleAnimType::NONE;
    // Seconds per clip frame; 0 or less holds the first frame.
    float AnimInv = 0.0f;
    bool IsAnimLoop = false;
    WarParticleActionType ParticleActionType = WarParticleActionType::NONE;

    WarParticleData() = default;
    // Refuses kind, clip and motion bytes without a name, a flag byte other than 0 or 1 and a
    // non-finite frame time.
    explicit WarParticleData(core::BinaryReader& reader);
    // "type" (effect name) and the nested table "infos": "autoDestroy" and "isAnimLoop"
    // (0 or 1), "animType" (clip name), "animInv" (seconds), "action" (motion name).
    explicit WarParticleData(const data::SourceRecord& options);

    void Serialize(core::BinaryWriter& writer) const;
};

}  // namespace presentation
