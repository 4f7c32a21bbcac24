#pragma once
// The commander models the screens show (formation panel, result items, main-menu slots): a new
// instance of a commander type's model under a given scene node, owned and destroyed by the
// caller. Until the art pipeline brings live models, the instance is a stand-in made in code: the
// commander's unit icon on a UITexture (empty while the icons are not loaded), with
// a CMDIconModel that answers the model's clip requests. The instance is named after the type's
// enumeration name, as a model template would be. One per process; main thread only.
#include <string>

#include "data/TroopType.h"

namespace platform {
class SceneObject;
}

namespace presentation {

class CMDModelsManager {
public:
    static constexpr const char* CMD_MODELS_PREFS_PATH = "Prefabs/CMD";
    // Side of the stand-in in UI units when the root has no widget to take the size from.
    static constexpr float DEFAULT_MODEL_SIZE = 160.0f;

    static CMDModelsManager& Instance();

    // A type outside the commander type list is a programming error (std::invalid_argument).
    // The stand-in takes the size of the root's widget, if it has one, and its layer.
    platform::SceneObject& GetCMDInstance(data::TroopType wbType, platform::SceneObject& rootTrans) const;
    // "CMD_ARCHER_1_STUN": the clip a model plays when its formation has fallen.
    static std::string StunClipName(data::TroopType wbType);
};

}  // namespace presentation
