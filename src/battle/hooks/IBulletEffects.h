#pragma once
// The effects a bullet shows: one travelling with it from the moment it is fired, one at the
// target cell when it arrives. Implemented by the presentation's particle manager (both are
// ceiling particles, tinted white); the bullet manager calls it at exactly those two moments and
// only when the bullet kind names an effect. An implementation must not touch the simulation or
// draw from the battle's random sequence.
#include "data/WarParticleType.h"
#include "platform/Math.h"

namespace battle {

class IBulletEffects {
public:
    virtual ~IBulletEffects() = default;

    // Fired: `particleType` glides from `startWorldPos` to `endWorldPos` over `live` seconds.
    virtual void ShowFlyEffect(data::WarParticleType particleType, platform::Vec3 startWorldPos,
                               platform::Vec3 endWorldPos, float live, float scaleX, float scaleY,
                               platform::Quat rotation) = 0;
    // Arrived: `particleType` at `worldPos` (no end position) for `live` seconds, `scale` wide and high.
    virtual void ShowHitEffect(data::WarParticleType particleType, platform::Vec3 worldPos, float live,
                               float scale, platform::Quat rotation) = 0;
};

// Installed until the presentation provides its own: shows nothing.
class NullBulletEffects final : public IBulletEffects {
public:
    static NullBulletEffects& Instance() {
        static NullBulletEffects instance;
        return instance;
    }
    void ShowFlyEffect(data::WarParticleType, platform::Vec3, platform::Vec3, float, float, float,
                       platform::Quat) override {}
    void ShowHitEffect(data::WarParticleType, platform::Vec3, float, float, platform::Quat) override {}
};

}  // namespace battle
