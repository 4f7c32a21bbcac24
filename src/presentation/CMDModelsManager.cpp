#include "presentation/CMDModelsManager.h"

#include <algorithm>
#include <stdexcept>

#include "data/EnumNames.h"
#include "data/KeyedTableFile.h"
#include "data/WarBaseManager.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UITexture.h"
#include "presentation/CMDIconModel.h"
#include "presentation/IconManager.h"

namespace presentation {

CMDModelsManager& CMDModelsManager::Instance() {
    static CMDModelsManager instance;
    return instance;
}

std::string CMDModelsManager::StunClipName(data::TroopType wbType) {
    return std::string(data::EnumName(wbType)) + "_STUN";
}

platform::SceneObject& CMDModelsManager::GetCMDInstance(data::TroopType wbType,
                                                        platform::SceneObject& rootTrans) const {
    const auto& kinds = data::WarBaseManager::Instance().CommanderTypeList();
    bool known = false;
    for (data::TroopType kind : kinds) known = known || kind == wbType;
    if (!known)
        throw std::invalid_argument("CMDModelsManager: " + std::string(data::TroopTypeLabel(wbType)) +
                                    " is not a commander type with a model");

    platform::SceneObject& model =
        rootTrans.Scene().CreateObject(std::string(data::EnumName(wbType)), &rootTrans);
    model.SetLayer(rootTrans.Layer());
    auto& icon = model.AddComponent<platform::UITexture>();
    const platform::UIWidget* rootWidget = rootTrans.GetComponent<platform::UIWidget>();
    const float side =
        rootWidget != nullptr ? std::min(rootWidget->Width(), rootWidget->Height()) : DEFAULT_MODEL_SIZE;
    icon.SetSize({side, side});
    if (rootWidget != nullptr) icon.SetDepth(rootWidget->Depth() + 1);
    icon.SetTexture(IconManager::Instance().GetUnitIconByType(wbType));
    model.AddComponent<CMDIconModel>();
    return model;
}

}  // namespace presentation
