#pragma once
// The battle's road to its flat effects: troops, commanders and
// bullets ask for a particle on one of the three draw layers and may keep the handle to move or
// stop it. Implemented by the particle manager; the battle never reads anything back that could
// change a result. A handle may be null (nothing is drawn) and must not be used after Stop().
#include <optional>

#include "data/WarParticleType.h"
#include "platform/Math.h"

namespace battle {

// A live effect kept by its creator.
class IWarParticle {
public:
    virtual ~IWarParticle() = default;
    virtual void SetWorldPos(const platform::Vec3& worldPos) = 0;
    // Ends the effect; the handle is dead afterwards.
    virtual void Stop() = 0;
};

class IWarParticles {
public:
    virtual ~IWarParticles() = default;

    // `endWorldPos` is empty for effects that do not travel.
    virtual IWarParticle* CreateFloorParticle(const platform::Vec3& startWorldPos,
                                              const std::optional<platform::Vec3>& endWorldPos, float live,
                                              data::WarParticleType particleType, float scaleX, float scaleY,
                                              const platform::Quat& rotation,
                                              const platform::Color& color) = 0;
    virtual IWarParticle* CreateMidParticle(const platform::Vec3& startWorldPos,
                                            const std::optional<platform::Vec3>& endWorldPos, float live,
                                            data::WarParticleType particleType, float scaleX, float scaleY,
                                            const platform::Quat& rotation, const platform::Color& color) = 0;
    virtual IWarParticle* CreateCeilingParticle(const platform::Vec3& startWorldPos,
                                                const std::optional<platform::Vec3>& endWorldPos, float live,
                                                data::WarParticleType particleType, float scaleX,
                                                float scaleY, const platform::Quat& rotation,
                                                const platform::Color& color) = 0;

    // The rotation that keeps upright effects upright for the side the local player watches from.
    virtual platform::Quat StandParticleRot() const = 0;
};

}  // namespace battle
