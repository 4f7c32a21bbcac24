/*
 * Turns each effect request into one entry of the shared calls list, giving fly and hit requests
 * the same record shape so that a test reads both back as a single sequence.
 */
#include "support/RecordingBulletEffects.h"

namespace testsupport {

void RecordingBulletEffects::ShowFlyEffect(data::WarParticleType particleType, platform::Vec3 startWorldPos,
                                           platform::Vec3 endWorldPos, float live, float scaleX, float scaleY,
                                           platform::Quat rotation) {
    calls.push_back(
        {Call::Kind::Fly, particleType, startWorldPos, endWorldPos, live, scaleX, scaleY, rotation});
}

void RecordingBulletEffects::ShowHitEffect(data::WarParticleType particleType, platform::Vec3 worldPos,
                                           float live, float scale, platform::Quat rotation) {
    // A hit has a single scale, so it fills both scaleX and scaleY.
    calls.push_back({Call::Kind::Hit, particleType, worldPos, worldPos, live, scale, scale, rotation});
}

}  // namespace testsupport
