#pragma once
// A bar showing a value from 0 to 1: its foreground widget is cut (a filled sprite) or
// stretched from its left edge (any other widget, a sliced sprite keeping its corners) to that
// share of its full width, and an optional thumb object moves along the bar's own widget.
// Listeners hear every change of value. Takes no touches (see UISlider).
//
// Template fields: "value", "foreground": path of the child object with the foreground widget,
// "thumb": path of a child object.
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UIInteractive.h"

namespace platform {

class UIWidget;

class UIProgressBar : public UIInteractive {
public:
    UIProgressBar() = default;

    float Value() const { return value_; }
    // Clamped to 0..1.
    void SetValue(float value);

    UIWidget* Foreground() const;
    // The widget's current width is the bar's full width.
    void SetForeground(UIWidget* widget);
    SceneObject* Thumb() const;
    void SetThumb(SceneObject* thumb);

    int AddOnChange(std::function<void(float value)> listener);
    void RemoveOnChange(int token);

    bool TakesInput() const override { return false; }

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnCreate() override;
    void Refresh();

private:
    ObjectId foreground_ = 0;
    ObjectId thumb_ = 0;
    std::string foregroundPath_, thumbPath_;
    float value_ = 0;
    float fullWidth_ = -1;  // of the foreground, taken when it is set
    float leftEdge_ = 0;    // the foreground's left edge in its parent
    std::map<int, std::function<void(float)>> listeners_;
    int nextToken_ = 1;
};

}  // namespace platform
