/*
 * Turns a click on the object's UIButton into a bus event carrying the stored index. Configure
 * sets the index through SetIndex, OnCreate hooks the click, and the subclass's constructor fixes
 * which event is fired.
 */
#include "screens/war/FormIndexBtnCtrl.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "battle/WarUtils.h"
#include "core/ClientEventManager.h"
#include "data/DataLimits.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFields.h"

namespace screens {

void FormIndexBtnCtrl::SetIndex(int32_t value) {
    if (value < 0 || value >= data::FORMATION_COUNT_PER_CMD)
        throw std::out_of_range("formation button index " + std::to_string(value) + " is outside 0..7");
    index = value;
}

void FormIndexBtnCtrl::Configure(const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) {
        // "type" is passed over rather than refused; a misspelt "Index" throws below instead of
        // quietly leaving the index at 0.
        if (key == "type") continue;
        if (key != "Index") throw std::runtime_error("formation button: unknown field \"" + key + "\"");
        SetIndex(platform::uifields::Integer(key, value));
    }
}

void FormIndexBtnCtrl::OnCreate() {
    platform::UIButton* button = Object().GetComponent<platform::UIButton>();
    if (button == nullptr)
        throw std::runtime_error("formation button " + Object().Name() + " needs a UIButton");
    // The index is read at the click, not here, so a later SetIndex still takes effect.
    button->AddOnClick([this] { OnClick(); });
}

void FormIndexBtnCtrl::OnClick() {
    core::ClientEventManager::Instance().FireEvent(chosenEvent, core::EventArg(index));
}

}  // namespace screens
