/*
 * Resolves the templates of the whole commander table up front and later instantiates from that
 * map. LoadData has to run before GetCMDInstance, which throws for a kind it does not find.
 */
#include "presentation/CMDModelsManager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/DataError.h"
#include "data/WarBaseManager.h"
#include "platform/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace presentation {

CMDModelsManager& CMDModelsManager::Instance() {
    static CMDModelsManager instance;
    return instance;
}

void CMDModelsManager::LoadData() {
    // Filled apart from the member, so that a throw part-way leaves cmdPrefDict as it was.
    std::map<data::TroopType, std::shared_ptr<const platform::ObjectTemplate>> dict;
    for (data::TroopType type : data::WarBaseManager::Instance().CommanderTypeList()) {
        const std::string path = fmt::format("{0}/{1}", CMD_MODELS_PREFS_PATH, data::EnumLabel(type));
        auto prefab = platform::Resources::Instance().LoadTemplate(path);
        if (!prefab) throw core::DataError(fmt::format("{}: no commander model template", path));
        // A kind listed twice keeps its first template, because emplace does not overwrite.
        dict.emplace(type, std::move(prefab));
    }
    cmdPrefDict = std::move(dict);
}

platform::SceneObject& CMDModelsManager::GetCMDInstance(data::TroopType wbType,
                                                        platform::SceneObject& rootTrans) const {
    auto it = cmdPrefDict.find(wbType);
    if (it == cmdPrefDict.end())
        throw std::out_of_range(
            fmt::format("no commander model for {} (not a loaded commander kind)", data::EnumLabel(wbType)));
    // The instance goes into the scene that the parent belongs to.
    return rootTrans.Scene().Instantiate(*it->second, &rootTrans);
}

}  // namespace presentation
