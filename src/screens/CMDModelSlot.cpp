/*
 * Puts a troop type's model into a UI slot: it gets an instance under the root, colours it for its
 * side and hands it to a model view on that root. ShowCMDModelIn wraps this for slots that change
 * their content, and keeps the present model when it already fits.
 */
#include "screens/CMDModelSlot.h"

#include "data/EnumNames.h"
#include "platform/model/Model.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIModelView.h"
#include "platform/ui/UIWidget.h"
#include "presentation/CMDModelsManager.h"
#include "presentation/ColorManager.h"
#include "presentation/SpinModel.h"
#include "presentation/UnitAnimType.h"

namespace screens {

platform::SceneObject& InstantiateCMDModelIn(data::TroopType wbType, platform::SceneObject& root,
                                             bool playerSide) {
    platform::SceneObject& model = presentation::CMDModelsManager::Instance().GetCMDInstance(wbType, root);
    if (auto* shape = model.GetComponent<platform::Model>())
        shape->SetSideColor(playerSide ? presentation::ColorManager::PLAYER_MAIN_COLOR
                                       : presentation::ColorManager::OPPONENT_MAIN_COLOR);
    auto* view = root.GetComponent<platform::UIModelView>();
    // An existing view is reused, so showing another model in the same root does not add a second
    // one.
    if (view == nullptr) view = &root.AddComponent<platform::UIModelView>();
    // The box is the root's own widget, drawn under the model.
    const platform::UIWidget* box = nullptr;
    for (const platform::UIWidget* widget : root.GetComponents<platform::UIWidget>())
        if (widget != view && box == nullptr) box = widget;
    // Without a box widget the view goes to depth 0 and keeps its own size.
    view->SetDepth(box != nullptr ? box->Depth() + 1 : 0);
    view->Show(model, box != nullptr ? box->Size() : view->Size(),
               data::EnumName(presentation::UnitAnimType::IDLE), CMD_MODEL_TURN_DEGREES);
    if (auto* spin = root.GetComponent<presentation::SpinModel>()) spin->SetTarget(&model);
    return model;
}

platform::SceneObject& ShowCMDModelIn(platform::SceneObject* shown, data::TroopType wbType,
                                      platform::SceneObject& root) {
    // The match is by object name, so it relies on a model being named with its type's label.
    if (shown != nullptr && shown->Name() == data::EnumLabel(wbType)) return *shown;
    // The old model is gone after this, and callers must go on with the returned reference.
    if (shown != nullptr) root.Scene().DestroyImmediate(*shown);
    return InstantiateCMDModelIn(wbType, root);
}

}  // namespace screens
