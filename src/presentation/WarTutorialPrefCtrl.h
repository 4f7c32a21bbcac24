#pragma once
// The war tutorial's marker on the battlefield: a behaviour on the marker object made from
// "Prefabs/Tutorial". Once it locks a formation it stands on that formation's current cell every
// frame, at its own depth; it never touches the formation. The battle holds it as its
// ITutorialMarker handle until Destroy(), which destroys the object (the handle is dead after).
// Main thread only.
#include "battle/hooks/ITutorialMarkers.h"
#include "platform/scene/Component.h"

namespace presentation {

class WarTutorialPrefCtrl final : public platform::Component, public battle::ITutorialMarker {
public:
    static constexpr const char* COMPONENT_TYPE = "WarTutorialPrefCtrl";

    void LockTarget(const battle::Formation* targetForm) override { lockingForm = targetForm; }
    void Destroy() override;
    const battle::Formation* LockingForm() const { return lockingForm; }

protected:
    void Update() override;

private:
    const battle::Formation* lockingForm = nullptr;
};

}  // namespace presentation
