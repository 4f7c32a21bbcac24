#pragma once
// The shape effect shown where a selected formation is ordered into another shape. Implemented
// by the particle manager, which plays it once and keeps nothing the battle could read back.
#include <cstdint>

#include "platform/Math.h"

namespace battle {

class IFormParticles {
public:
    virtual ~IFormParticles() = default;
    // `formIndex` is 0..7.
    virtual void ShowFormParticle(int32_t formIndex, const platform::Vec3& worldPos) = 0;
};

}  // namespace battle
