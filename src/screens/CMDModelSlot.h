#pragma once
// Puts a commander's model into a screen's model root (the formation panel, the result items):
// a new instance from CMDModelsManager under `root`, scaled down uniformly so that its widget fits
// the root's widget and drawn just above it. The caller owns the instance and destroys it.
#include "data/TroopType.h"

namespace platform {
class SceneObject;
}

namespace screens {

platform::SceneObject& InstantiateCMDModelIn(data::TroopType wbType, platform::SceneObject& root);

}  // namespace screens
