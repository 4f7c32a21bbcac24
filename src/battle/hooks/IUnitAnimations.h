#pragma once
// The drawn side of a troop or commander: one animation controller per unit, created when the
// unit enters the battle and released when it leaves. Implemented by the unit animation
// manager, which owns the controllers; the unit only commands and feeds them. A controller may
// be null (nothing is drawn) and must not be used after Release().
#include <cstdint>

#include "data/TroopType.h"
#include "platform/Math.h"

namespace battle {

class IUnitAnimCtrl {
public:
    virtual ~IUnitAnimCtrl() = default;
    virtual void Run(const platform::Quat& forwardRot) = 0;
    virtual void Stand(const platform::Quat& standRot) = 0;
    virtual void Attack(const platform::Quat& attackRot) = 0;
    // The unit is gone; the controller ends at its next rebuild.
    virtual void Release() = 0;
    // Once per rendered frame.
    virtual void Update(const platform::Vec3& curWorldPos, const platform::Color& color) = 0;
    // The facing being shown now.
    virtual platform::Quat Rot() const = 0;
};

class IUnitAnimations {
public:
    virtual ~IUnitAnimations() = default;
    virtual IUnitAnimCtrl* CreateUnitAnimCtrl(data::TroopType unitType, bool isPlayer,
                                              const platform::Quat& startRot,
                                              const platform::Vec3& curWorldPos, const platform::Color& color,
                                              int32_t ticksPerGrid) = 0;
};

}  // namespace battle
