/*
 * Shows one selected formation: its commander's model, its current shape, the other shapes as
 * buttons, and its live bar. OnCreate resolves the children and sets the shape icons once.
 * ShowForCMD stores the item and leads to Refresh, directly or through activation; Refresh sets
 * the model, shapes and bar colour, and Update then moves the bar. These steps share curFormItem,
 * a plain pointer that must stay valid while the panel is up.
 */
#include "screens/war/FormationPanelCtrl.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "battle/Formation.h"
#include "battle/PlayerItem_Formation.h"
#include "battle/WarBase.h"
#include "battle/WarUtils.h"
#include "data/DataLimits.h"
#include "data/EnumNames.h"
#include "data/FormationData.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITexture.h"
#include "platform/ui/UIWidget.h"
#include "presentation/ColorManager.h"
#include "presentation/IconManager.h"
#include "screens/CMDModelSlot.h"
#include "screens/ChildLookup.h"

namespace screens {

void FormationPanelCtrl::Configure(const nlohmann::json& fields) {
    using platform::uifields::String;
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key == "FormBtnsRoot")
            formBtnsPath = String(key, value);
        else if (key == "FormSlotsRoot")
            formSlotsPath = String(key, value);
        else if (key == "CMDModelRoot")
            cmdModelRootPath = String(key, value);
        else if (key == "LiveBar")
            liveBarPath = String(key, value);
        else if (key == "LiveBarFg")
            liveBarFgPath = String(key, value);
        else
            throw std::runtime_error("FormationPanelCtrl: unknown field \"" + key + "\"");
    }
}

void FormationPanelCtrl::OnCreate() {
    const platform::SceneObject& self = Object();
    formBtnsRoot = &RequireChildAt(self, formBtnsPath);
    formSlotsRoot = &RequireChildAt(self, formSlotsPath);
    cmdModelRoot = &RequireChildAt(self, cmdModelRootPath);
    liveBar = &RequireComponentAt<platform::UIProgressBar>(self, liveBarPath);
    liveBarFg = &RequireComponentAt<platform::UIWidget>(self, liveBarFgPath);
    const presentation::IconManager& icons = presentation::IconManager::Instance();
    for (platform::SceneObject* root : {formBtnsRoot, formSlotsRoot}) {
        // Refresh indexes these children without a check of its own, so the count is settled here.
        // A child's position is its shape index: child 3 gets formation icon 3.
        if (root->Children().size() != static_cast<size_t>(data::FORMATION_COUNT_PER_CMD))
            throw std::runtime_error(self.Name() + ": \"" + root->Name() +
                                     "\" needs one child per shape (8)");
        for (int32_t i = 0; i < data::FORMATION_COUNT_PER_CMD; ++i) {
            const platform::SceneObject& shapeObj = *root->Children()[static_cast<size_t>(i)];
            RequireComponentAt<platform::UITexture>(shapeObj, SHAPE_ICON_CHILD)
                .SetTexture(icons.GetFormationIcon(i));
        }
    }
}

void FormationPanelCtrl::ShowForCMD(battle::PlayerItem_Formation* formItem) {
    // Stored before any activation, because OnEnable calls Refresh, which does nothing without an
    // item.
    curFormItem = formItem;
    if (formItem == nullptr) {
        Hide();
        return;
    }
    // Another formation chosen while the panel is up: the panel does not go through activation.
    if (Object().ActiveSelf() && IsActiveAndEnabled())
        Refresh();
    else
        Object().SetActive(true);
}

void FormationPanelCtrl::Hide() {
    if (Object().ActiveSelf()) Object().SetActive(false);
}

void FormationPanelCtrl::OnEnable() {
    Refresh();
}

void FormationPanelCtrl::Refresh() {
    if (curFormItem == nullptr) return;
    UpdateCMDModel(curFormItem->FormWarData().BaseData->WBType);
    const battle::Formation* formation = curFormItem->Form();
    // -1 matches no child, so without a formation every button shows and no slot does. With shape
    // 2 current, button 2 is hidden and slot 2 is shown.
    const int32_t current = formation != nullptr ? formation->CurFormationIndex() : -1;
    for (int32_t i = 0; i < data::FORMATION_COUNT_PER_CMD; ++i) {
        formBtnsRoot->Children()[static_cast<size_t>(i)]->SetActive(i != current);
        formSlotsRoot->Children()[static_cast<size_t>(i)]->SetActive(i == current);
    }
    liveBar->SetValue(0.0f);
    liveBarFg->SetColor(presentation::ColorManager::LIVE_BAR_SAFE_COLOR);
    // Cleared along with the colour; were it left set, a newly chosen formation could never turn
    // the bar to the danger colour.
    isDangerColor = false;
}

void FormationPanelCtrl::Update() {
    UpdateLiveBar();
}

void FormationPanelCtrl::UpdateLiveBar() {
    // Only deployed formations can be selected; before that there is nothing to show.
    const battle::Formation* formation = curFormItem != nullptr ? curFormItem->Form() : nullptr;
    if (formation == nullptr) return;
    const bool ended = formation->IsEnd();
    // NormalizeLive is asked only of a formation that has not ended and whose WB() is not null;
    // otherwise the bar reads 0.
    const float share = !ended && formation->WB() != nullptr ? formation->WB()->NormalizeLive() : 0.0f;
    liveBar->SetValue(share);
    // The change goes one way: the bar keeps the danger colour until the next Refresh, even if the
    // share rises again, and the colour is set once instead of every frame.
    if (!isDangerColor && (ended || share < LIVE_BAR_DANGER_FATOR)) {
        liveBarFg->SetColor(presentation::ColorManager::LIVE_BAR_DANGER_COLOR);
        isDangerColor = true;
    }
}

void FormationPanelCtrl::UpdateCMDModel(data::TroopType cmdType) {
    // The object's name serves as the record of the model's type, so a refresh for the same type
    // keeps the model. This holds only while the object is named after its type.
    if (cmdModel != nullptr && cmdModel->Name() == data::EnumName(cmdType)) return;
    DestroyCMDModel();
    cmdModel = &InstantiateCMDModelIn(cmdType, *cmdModelRoot);
}

void FormationPanelCtrl::DestroyCMDModel() {
    if (cmdModel == nullptr) return;
    Scene().DestroyImmediate(*cmdModel);
    // Cleared at once, so that a creation failing afterwards in UpdateCMDModel leaves no pointer
    // to the destroyed model.
    cmdModel = nullptr;
}

void FormationPanelCtrl::OnDestroy() {
    // The model goes with the panel's hierarchy; only the pointer must not outlive it.
    cmdModel = nullptr;
}

}  // namespace screens
