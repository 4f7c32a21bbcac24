/*
 * Links a button to a description control elsewhere in the same window. OnCreate needs only its
 * own object and hooks up the tap; Start climbs to the window and resolves the description path
 * from there, and a tap then passes on the configured key.
 */
#include "screens/cmd/FixedAttrBtnCtrl.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIFields.h"
#include "screens/ChildLookup.h"
#include "screens/UIBehaviour.h"
#include "screens/cmd/FixedAttrDescCtrl.h"

namespace screens {

void FixedAttrBtnCtrl::Configure(const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key == "DescCtrl")
            descPath_ = platform::uifields::String(key, value);
        else if (key == "FieldName")
            fieldName_ = platform::uifields::String(key, value);
        else
            throw std::runtime_error("FixedAttrBtnCtrl: unknown field \"" + key + "\"");
    }
}

void FixedAttrBtnCtrl::OnCreate() {
    auto* button = Object().GetComponent<platform::UIButton>();
    if (button == nullptr)
        throw std::runtime_error("FixedAttrBtnCtrl on " + Object().Name() + " needs a button");
    button->AddOnClick([this] { OnClick(); });
}

void FixedAttrBtnCtrl::Start() {
    const platform::SceneObject* window = &Object();
    // Stops at the nearest object carrying a UIBehaviour, or at the topmost object if there is
    // none. The description path is relative to wherever this ends, so moving the button deeper in
    // the window does not alter it.
    while (window->Parent() != nullptr && window->GetComponent<UIBehaviour>() == nullptr)
        window = window->Parent();
    descCtrl_ = &RequireComponentAt<FixedAttrDescCtrl>(*window, descPath_);
}

void FixedAttrBtnCtrl::OnClick() {
    // Still null until Start has run, so an earlier click does nothing.
    if (descCtrl_ != nullptr) descCtrl_->ShowDesc(fieldName_);
}

}  // namespace screens
