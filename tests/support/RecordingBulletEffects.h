#pragma once
// Records every effect a bullet asks for, in call order, so tests can check the moments and the
// values without a particle manager. Install with BulletsManager::SetBulletEffects.
#include <vector>

#include "battle/hooks/IBulletEffects.h"

namespace testsupport {

class RecordingBulletEffects final : public battle::IBulletEffects {
public:
    struct Call {
        enum class Kind { Fly, Hit };
        Kind kind;
        data::WarParticleType particleType;
        platform::Vec3 startWorldPos;
        // The fly effect's end; the hit position again for a hit effect.
        platform::Vec3 endWorldPos;
        float live;
        float scaleX;
        float scaleY;
        platform::Quat rotation;
    };

    void ShowFlyEffect(data::WarParticleType particleType, platform::Vec3 startWorldPos,
                       platform::Vec3 endWorldPos, float live, float scaleX, float scaleY,
                       platform::Quat rotation) override;
    void ShowHitEffect(data::WarParticleType particleType, platform::Vec3 worldPos, float live, float scale,
                       platform::Quat rotation) override;

    std::vector<Call> calls;
};

}  // namespace testsupport
