#pragma once
// Puts a commander's model into a screen's model root (the formation panel, the result items,
// the main page's cards): a new instance from CMDModelsManager under `root`; a flat model (a
// picture) is scaled uniformly to fit the root's widget and drawn just above it. The caller owns
// the instance and destroys it. Every screen that shows a commander goes through here, so a new
// kind of model reaches them all at once.
#include "data/TroopType.h"

namespace platform {
class SceneObject;
}

namespace screens {

platform::SceneObject& InstantiateCMDModelIn(data::TroopType wbType, platform::SceneObject& root);

// The model `shown` when it is already this commander's (its object is named after the type);
// otherwise `shown` (if any) is destroyed at once and a new model is placed under `root`.
platform::SceneObject& ShowCMDModelIn(platform::SceneObject* shown, data::TroopType wbType,
                                      platform::SceneObject& root);

}  // namespace screens
