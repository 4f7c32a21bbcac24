#pragma once
// Puts a commander's model into a screen's model root (the formation panel, the result items,
// the main page's cards): a new instance from CMDModelsManager under `root`; a flat model (a
// picture) is scaled uniformly to fit the root's widget and drawn just above it. The caller owns
// the instance and destroys it.
#include "data/TroopType.h"

namespace platform {
class SceneObject;
}

namespace screens {

platform::SceneObject& InstantiateCMDModelIn(data::TroopType wbType, platform::SceneObject& root);

}  // namespace screens
