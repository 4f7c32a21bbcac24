#pragma once
// The commander model templates, one per commander kind, found under "Prefabs/CMD" by the kind's
// name ("Prefabs/CMD/CMD_ARCHER_1") and instantiated for the screens that show a commander: the
// commander screens, the main page slots, the formation panel and the result items. Loaded once
// at start-up after the icons; one instance for the process. Main thread only.
#include <map>
#include <memory>

#include "data/TroopType.h"

namespace platform {
class ObjectTemplate;
class SceneObject;
}  // namespace platform

namespace presentation {

class CMDModelsManager {
public:
    static constexpr const char* CMD_MODELS_PREFS_PATH = "Prefabs/CMD";

    static CMDModelsManager& Instance();

    // Every kind of the commander table, in its order; a kind without a template is a
    // core::DataError naming the path, and then nothing is kept.
    void LoadData();
    // A new instance of the kind's template under `rootTrans`; the caller destroys it. A kind
    // that was not loaded is a programming error (std::out_of_range).
    platform::SceneObject& GetCMDInstance(data::TroopType wbType, platform::SceneObject& rootTrans) const;
    bool HasModel(data::TroopType wbType) const { return cmdPrefDict.count(wbType) != 0; }
    int32_t ModelCount() const { return static_cast<int32_t>(cmdPrefDict.size()); }

private:
    std::map<data::TroopType, std::shared_ptr<const platform::ObjectTemplate>> cmdPrefDict;
};

}  // namespace presentation
