#pragma once
// Makes the war tutorial's markers for the command items: an instance of the marker template at
// a world position and rotation, whose WarTutorialPrefCtrl is the battle's handle. Installed as
// CommandItemHooks::TutorialMarkers() with the presentation hooks. A template that is missing or
// has no WarTutorialPrefCtrl gives no marker (null: nothing is shown). Main thread only; needs a
// running engine.
#include "battle/hooks/ITutorialMarkers.h"

namespace presentation {

class TutorialMarkers final : public battle::ITutorialMarkers {
public:
    static TutorialMarkers& Instance();

    battle::ITutorialMarker* CreateTutorialMarker(std::string_view templatePath,
                                                  const platform::Vec3& worldPos,
                                                  const platform::Quat& rotation) override;
};

}  // namespace presentation
