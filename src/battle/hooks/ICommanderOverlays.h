#pragma once
// A commander's markers on the battlefield: its base disc, its live bar and, for the local
// player's commanders, the line to its formation's target. Created when the commander enters the
// battle, updated every rendered frame, released when it leaves. Implemented by the overlay
// controllers of the presentation, which own them; a handle may be null and must not be used
// after Release().
#include "core/grid/WarPos.h"
#include "data/WarParticleType.h"
#include "platform/Math.h"

namespace battle {

class IUnitBgCtrl {
public:
    virtual ~IUnitBgCtrl() = default;
    virtual void Show(core::WarPos startPos) = 0;
    virtual void Update_PerFrame(const platform::Vec3& curPos, bool isControlled) = 0;
    virtual void Release() = 0;
};

class ILiveBarCtrl {
public:
    virtual ~ILiveBarCtrl() = default;
    // `factor` is the remaining live share, 0..1.
    virtual void Update_PerFrame(const platform::Vec3& curPos, float factor) = 0;
    virtual void Release() = 0;
};

class ITargetLineCtrl {
public:
    virtual ~ITargetLineCtrl() = default;
    virtual void Update(bool needDisplayed, const platform::Vec3& startWorldPos,
                        const platform::Vec3& targetWorldPos, const platform::Color& color) = 0;
    virtual void Release() = 0;
};

class ICommanderOverlays {
public:
    virtual ~ICommanderOverlays() = default;
    virtual IUnitBgCtrl* CreateUnitBg(float zPos, float scale, data::WarParticleType bgType,
                                      const platform::Color& color) = 0;
    virtual ILiveBarCtrl* CreateLiveBar(const platform::Vec3& startWorldPos, float scale,
                                        const platform::Quat& rot) = 0;
    virtual ITargetLineCtrl* CreateTargetLine() = 0;
};

}  // namespace battle
