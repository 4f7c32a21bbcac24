#pragma once
// The war tutorial's marker on the battlefield: made from a template at a world position, it
// may follow one formation until it is destroyed. Implemented by the presentation, which owns
// the marker objects; a handle may be null (nothing is shown) and must not be used after
// Destroy().
#include <string_view>

#include "platform/Math.h"

namespace battle {

class Formation;

class ITutorialMarker {
public:
    virtual ~ITutorialMarker() = default;
    // From now on the marker stands on `targetForm`'s current cell every frame.
    virtual void LockTarget(const Formation* targetForm) = 0;
    virtual void Destroy() = 0;
};

class ITutorialMarkers {
public:
    virtual ~ITutorialMarkers() = default;
    virtual ITutorialMarker* CreateTutorialMarker(std::string_view templatePath,
                                                  const platform::Vec3& worldPos,
                                                  const platform::Quat& rotation) = 0;
};

}  // namespace battle
