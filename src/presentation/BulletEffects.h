#pragma once
// What a bullet shows, as the battle's IBulletEffects hook: a ceiling particle gliding with it
// from the moment it is fired and one at the target cell when it arrives, both white, through
// the particle manager. Touches neither the simulation nor the battle sequence. Main thread only.
#include "battle/hooks/IBulletEffects.h"

namespace presentation {

class WarParticleManager;

class BulletEffects final : public battle::IBulletEffects {
public:
    static BulletEffects& Instance();
    explicit BulletEffects(WarParticleManager& particles) : particles_(particles) {}

    void ShowFlyEffect(data::WarParticleType particleType, platform::Vec3 startWorldPos,
                       platform::Vec3 endWorldPos, float live, float scaleX, float scaleY,
                       platform::Quat rotation) override;
    void ShowHitEffect(data::WarParticleType particleType, platform::Vec3 worldPos, float live, float scale,
                       platform::Quat rotation) override;

private:
    WarParticleManager& particles_;
};

}  // namespace presentation
