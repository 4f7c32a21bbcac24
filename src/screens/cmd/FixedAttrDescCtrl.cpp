/*
 * Shows a text and fades it by elapsed frame time, scaling the widgets' own template opacities by
 * a common factor. ShowDesc and OnEnable may each come first, so both make sure of the setup
 * before touching the label.
 */
#include "screens/cmd/FixedAttrDescCtrl.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/i18n/Localization.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"
#include "screens/ChildLookup.h"

namespace screens {

void FixedAttrDescCtrl::Configure(const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key != "DescLbl") throw std::runtime_error("FixedAttrDescCtrl: unknown field \"" + key + "\"");
        descPath_ = platform::uifields::String(key, value);
    }
}

// The guard keeps a second call from listing the widgets twice and from recording a half-faded
// alpha as their base.
void FixedAttrDescCtrl::Init() {
    if (isInited) return;
    obj = &Object();
    desc = &RequireComponentAt<platform::UILabel>(*obj, descPath_);
    if (auto* own = obj->GetComponent<platform::UIWidget>()) faded_.emplace_back(own, own->Alpha());
    faded_.emplace_back(desc, desc->Alpha());
    isInited = true;
}

void FixedAttrDescCtrl::ShowDesc(std::string_view descStr) {
    Init();
    desc->SetText(platform::Localization::Instance().Get(descStr));
    // Activating an active object would not run OnEnable again, so the fade is restarted by hand
    // in that case.
    if (obj->ActiveSelf())
        Restart();
    else
        obj->SetActive(true);  // which restarts the fade
}

void FixedAttrDescCtrl::OnEnable() {
    Init();
    Restart();
}

void FixedAttrDescCtrl::Restart() {
    duration = 0.0f;
    SetAlpha(1.0f);
}

void FixedAttrDescCtrl::SetAlpha(float alpha) {
    for (auto& [widget, base] : faded_) widget->SetAlpha(base * alpha);
}

void FixedAttrDescCtrl::Update() {
    duration += platform::Time::DeltaTime();
    // Half the opacity goes per second: after 0.5 s the factor is 0.75, after 2 s it is 0. A
    // widget with a template alpha of 0.8 stands at 0.4 after 1 s.
    SetAlpha(std::clamp(1.0f - 0.5f * duration, 0.0f, 1.0f));
    if (duration > DISPLAY_DESC_DURATION) obj->SetActive(false);
}

}  // namespace screens
