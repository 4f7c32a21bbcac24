/*
 * Walks the commander table, builds for each kind the same path that CMDModelsManager::LoadData
 * asks for, and registers a code-built template where no template asset is found.
 */
#include "presentation/CMDIconModels.h"

#include <fmt/format.h>

#include "data/WarBaseManager.h"
#include "platform/Resources.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UITexture.h"
#include "presentation/CMDIconAnim.h"
#include "presentation/CMDModelsManager.h"
#include "presentation/IconManager.h"

namespace presentation {

int CMDIconModels::RegisterMissing() {
    auto& resources = platform::Resources::Instance();
    int registered = 0;
    for (data::TroopType type : data::WarBaseManager::Instance().CommanderTypeList()) {
        const std::string name = data::EnumLabel(type);
        const std::string path = fmt::format("{0}/{1}", CMDModelsManager::CMD_MODELS_PREFS_PATH, name);
        if (resources.FindAsset(path, platform::Resources::AssetKind::Template)) continue;
        // The builder captures the kind by value because it may run after the loop variable is
        // gone; the icon is looked up when it runs.
        resources.RegisterTemplate(
            path, platform::ObjectTemplate::FromBuilder(path, name, [type](platform::SceneObject& root) {
                root.SetLayer(platform::UIRoot::DEFAULT_LAYER);
                auto& icon = root.AddComponent<platform::UITexture>();
                icon.SetTexture(IconManager::Instance().GetUnitIconByType(type));
                icon.SetSize({ICON_SIZE, ICON_SIZE});
                // CMDIconAnim::Play looks for a widget on its own object, so it has to sit on the
                // root with the texture.
                root.AddComponent<CMDIconAnim>();
            }));
        ++registered;
    }
    return registered;
}

}  // namespace presentation
