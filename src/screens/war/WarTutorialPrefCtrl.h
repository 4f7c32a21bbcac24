#pragma once
// The war tutorial's marker on the battlefield ("Prefabs/Tutorial"): stands where the command
// item put it, and once locked on a formation follows that formation's current cell every
// rendered frame, at the marker's own depth. WarTutorialMarkers makes the markers for the
// command items; an item destroys its marker through Destroy, after which the handle is dead.
// Locked formations live until the war's end, so the marker may keep pointing at one.
#include "battle/hooks/ITutorialMarkers.h"
#include "platform/scene/Component.h"

namespace screens {

class WarTutorialPrefCtrl final : public platform::Component, public battle::ITutorialMarker {
public:
    void LockTarget(const battle::Formation* targetForm) override;
    // Destroyed at the end of the frame; the handle must not be used after.
    void Destroy() override;
    const battle::Formation* LockingForm() const { return lockingForm; }

protected:
    void Update() override;

private:
    const battle::Formation* lockingForm = nullptr;
};

// The markers' maker the command items reach through CommandItemHooks: instantiates the template
// in the engine's scene at the given pose. Installed by the battle screen while it exists.
class WarTutorialMarkers final : public battle::ITutorialMarkers {
public:
    static WarTutorialMarkers& Instance();
    // Null (and a log line) when the template is missing or carries no WarTutorialPrefCtrl.
    battle::ITutorialMarker* CreateTutorialMarker(std::string_view templatePath,
                                                  const platform::Vec3& worldPos,
                                                  const platform::Quat& rotation) override;
};

}  // namespace screens
