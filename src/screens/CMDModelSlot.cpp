#include "screens/CMDModelSlot.h"

#include <algorithm>

#include "data/EnumNames.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIWidget.h"
#include "presentation/CMDModelsManager.h"

namespace screens {

platform::SceneObject& InstantiateCMDModelIn(data::TroopType wbType, platform::SceneObject& root) {
    platform::SceneObject& model = presentation::CMDModelsManager::Instance().GetCMDInstance(wbType, root);
    const platform::UIWidget* box = root.GetComponent<platform::UIWidget>();
    platform::UIWidget* picture = model.GetComponent<platform::UIWidget>();
    if (box != nullptr && picture != nullptr && picture->Width() > 0.0f && picture->Height() > 0.0f) {
        const float scale =
            std::min({1.0f, box->Width() / picture->Width(), box->Height() / picture->Height()});
        model.GetTransform().SetLocalScale({scale, scale, 1.0f});
        picture->SetDepth(box->Depth() + 1);
    }
    return model;
}

platform::SceneObject& ShowCMDModelIn(platform::SceneObject* shown, data::TroopType wbType,
                                      platform::SceneObject& root) {
    if (shown != nullptr && shown->Name() == data::EnumLabel(wbType)) return *shown;
    if (shown != nullptr) root.Scene().DestroyImmediate(*shown);
    return InstantiateCMDModelIn(wbType, root);
}

}  // namespace screens
