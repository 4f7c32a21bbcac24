/*
 * Forwards a bullet's flight and hit effects to the particle manager as ceiling particles in plain
 * white, keeping no state beyond the manager reference.
 */
#include "presentation/BulletEffects.h"

#include "presentation/WarParticleManager.h"

namespace presentation {

namespace {
constexpr platform::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
}  // namespace

BulletEffects& BulletEffects::Instance() {
    // Built on the first call, which also fetches the particle manager; later calls return the
    // same object.
    static BulletEffects instance(WarParticleManager::Instance());
    return instance;
}

void BulletEffects::ShowFlyEffect(data::WarParticleType particleType, platform::Vec3 startWorldPos,
                                  platform::Vec3 endWorldPos, float live, float scaleX, float scaleY,
                                  platform::Quat rotation) {
    particles_.CreateCeilingParticle(startWorldPos, endWorldPos, live, particleType, scaleX, scaleY, rotation,
                                     WHITE);
}

void BulletEffects::ShowHitEffect(data::WarParticleType particleType, platform::Vec3 worldPos, float live,
                                  float scale, platform::Quat rotation) {
    // No end point is passed, unlike in flight, and the one scale serves both axes.
    particles_.CreateCeilingParticle(worldPos, std::nullopt, live, particleType, scale, scale, rotation,
                                     WHITE);
}

}  // namespace presentation
