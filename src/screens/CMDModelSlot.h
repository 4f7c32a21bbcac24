#pragma once
// Puts a commander's model into a screen's model root (the formation panel, the result items,
// the main page's cards, the commander screens): a new instance from CMDModelsManager under
// `root`, in the side colour, standing in the box of the root's widget and idling, drawn through
// the root's UIModelView (made on first use). A SpinModel on the root turns the new model. The
// caller owns the instance and destroys it. Every screen that shows a commander goes through
// here, so a new kind of model reaches them all at once.
#include "data/TroopType.h"

namespace platform {
class SceneObject;
}

namespace screens {

// Degrees the model is turned from facing the viewer, so that it shows its depth.
inline constexpr float CMD_MODEL_TURN_DEGREES = -25.0f;

platform::SceneObject& InstantiateCMDModelIn(data::TroopType wbType, platform::SceneObject& root,
                                             bool playerSide = true);

// The model `shown` when it is already this commander's (its object is named after the type);
// otherwise `shown` (if any) is destroyed at once and a new model is placed under `root`.
platform::SceneObject& ShowCMDModelIn(platform::SceneObject* shown, data::TroopType wbType,
                                      platform::SceneObject& root);

}  // namespace screens
