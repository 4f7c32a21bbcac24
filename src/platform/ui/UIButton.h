#pragma once
// A button: calls its tap callbacks when clicked while enabled, and tints its target widget
// (its own widget unless another is named) while pressed or disabled. A disabled button still
// takes touches, so they do not fall through to what is behind it. Callbacks run in the order
// added; one may destroy the button (the remaining ones still run, from a copy).
//
// Template fields: "enabled": bool, "target": path of a child object holding the widget to tint,
// "pressedTint", "disabledTint": colours the target's colour is multiplied by.
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UIInteractive.h"

namespace platform {

class UIWidget;

class UIButton : public UIInteractive {
public:
    UIButton() = default;

    int AddOnClick(std::function<void()> callback);
    void RemoveOnClick(int token);
    void ClearOnClick() { callbacks_.clear(); }

    bool IsEnabled() const { return isEnabled_; }
    void SetIsEnabled(bool enabled);
    bool IsPressed() const { return pressed_; }

    // The widget tinted; its own object's widget unless set.
    UIWidget* Target() const;
    void SetTarget(UIWidget* widget);

    void OnPress(bool pressed) override;
    void OnClick() override;

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnCreate() override;
    void OnDisable() override;

private:
    void ApplyTint();

    std::map<int, std::function<void()>> callbacks_;
    int nextToken_ = 1;
    bool isEnabled_ = true;
    bool pressed_ = false;
    ObjectId target_ = 0;
    std::string targetPath_;
    Color pressedTint_{0.75f, 0.75f, 0.75f, 1.0f};
    Color disabledTint_{0.5f, 0.5f, 0.5f, 1.0f};
    std::optional<Color> untinted_;  // the target's colour while a tint is on
};

}  // namespace platform
