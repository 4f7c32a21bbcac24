/*
 * Runs click callbacks and shows the pressed or disabled state by multiplying the target widget's
 * colour. State changes at run time go through ApplyTint, which works from the flags and the
 * colour saved when the tint went on, so tints do not pile up. Configure only stores values;
 * OnCreate resolves the target path and applies the first tint.
 */
#include "platform/ui/UIButton.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/scene/SceneManager.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UIWidget.h"

namespace platform {

int UIButton::AddOnClick(std::function<void()> callback) {
    const int token = nextToken_++;
    callbacks_.emplace(token, std::move(callback));
    return token;
}

void UIButton::RemoveOnClick(int token) {
    callbacks_.erase(token);
}

void UIButton::SetIsEnabled(bool enabled) {
    if (enabled == isEnabled_) return;
    isEnabled_ = enabled;
    ApplyTint();
}

// The target is kept as an id and looked up on each call, so a destroyed target leads back to the
// button's own widget instead of a dangling pointer.
UIWidget* UIButton::Target() const {
    if (target_ != 0)
        if (SceneObject* object = Scene().Find(target_)) return object->GetComponent<UIWidget>();
    return Object().GetComponent<UIWidget>();
}

void UIButton::SetTarget(UIWidget* widget) {
    // The old widget must get its colour back before target_ changes, because Target() would then
    // find the new one.
    if (untinted_)
        if (UIWidget* old = Target()) old->SetColor(*untinted_);
    untinted_.reset();
    target_ = widget != nullptr ? widget->Object().Id() : 0;
    ApplyTint();
}

void UIButton::OnPress(bool pressed) {
    pressed_ = pressed;
    ApplyTint();
}

void UIButton::OnClick() {
    if (!isEnabled_) return;
    const auto callbacks = callbacks_;  // a callback may destroy this button
    for (const auto& [token, callback] : callbacks)
        if (callback) callback();
}

void UIButton::OnDisable() {
    // The event system skips inactive handlers, so the release of a press in progress may not
    // arrive; the button would otherwise come back looking pressed.
    pressed_ = false;
    ApplyTint();
}

void UIButton::ApplyTint() {
    UIWidget* target = Target();
    if (target == nullptr) return;
    const bool tinted = !isEnabled_ || pressed_;
    if (!tinted) {
        if (untinted_) target->SetColor(*untinted_);
        untinted_.reset();
        return;
    }
    // The colour is saved only on the way from plain to tinted. With red 0.8, pressing gives 0.6,
    // and disabling while pressed gives 0.4, not 0.3. A colour set on the widget by others
    // meanwhile is overwritten at the next change.
    if (!untinted_) untinted_ = target->GetColor();
    // Disabled wins over pressed.
    const Color& tint = !isEnabled_ ? disabledTint_ : pressedTint_;
    target->SetColor(
        {untinted_->r * tint.r, untinted_->g * tint.g, untinted_->b * tint.b, untinted_->a * tint.a});
}

void UIButton::OnCreate() {
    if (!targetPath_.empty()) {
        SceneObject* target = Object().FindChild(targetPath_);
        if (target == nullptr || target->GetComponent<UIWidget>() == nullptr)
            throw std::runtime_error("button '" + Object().Name() + "': no widget at \"" + targetPath_ +
                                     "\"");
        target_ = target->Id();
    }
    ApplyTint();
}

void UIButton::Configure(const nlohmann::json& fields) {
    using namespace uifields;
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key == "enabled")
            isEnabled_ = Boolean(key, value);
        else if (key == "target")
            targetPath_ = String(key, value);
        else if (key == "pressedTint")
            pressedTint_ = ColorValue(key, value);
        else if (key == "disabledTint")
            disabledTint_ = ColorValue(key, value);
        else
            throw std::runtime_error("unknown field \"" + key + "\"");
    }
}

}  // namespace platform
