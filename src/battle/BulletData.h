#pragma once
// One projectile kind: how its attack is settled, how fast it travels and which effects fly
// with it and mark its arrival. Built by the reading constructor from "DB/BL" (owned by
// BulletsManager) or, by the data build only, from an authored row. Read-only once loaded.
#include <cstdint>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "data/BulletType.h"
#include "data/SourceRecord.h"
#include "data/WarParticleType.h"

namespace battle {

class BulletData {
public:
    static constexpr int32_t RECORD_SIZE = 17;

    data::BulletType MType = data::BulletType::NORMAL_SINGLE;
    // Kept as read even when it names no attack kind: such a bullet settles nothing.
    data::BulletAttackType AType = data::BulletAttackType::NORMAL_SINGLE;
    // Grid cells per tick; the travel time divides by it, so it is never below 1.
    int32_t HSpeed = 1;
    data::WarParticleType FlyEffect = data::WarParticleType::NONE;
    data::WarParticleType HitEffect = data::WarParticleType::NONE;
    float HitEffectLive = 0.0f;
    float FlyEffectScaleX = 1.0f;
    float FlyEffectScaleY = 1.0f;

    BulletData() = default;
    // Refuses a kind or effect byte without a name, a speed of 0 and a non-finite number.
    explicit BulletData(core::BinaryReader& reader);
    // Keys "type", "attack", "hSpeed" (1..255), "flyEffect", "hitEffect", "hitEffectLive",
    // "flyEffectScaleX", "flyEffectScaleY"; kinds and effects by name.
    explicit BulletData(const data::SourceRecord& options);

    void Serialize(core::BinaryWriter& writer) const;
};

}  // namespace battle
