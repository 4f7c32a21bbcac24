/*
 * Keeps a value in 0..1 and shows it through two optional objects, a foreground widget and a
 * thumb. Configure only stores the value and the paths; OnCreate resolves the paths, and from then
 * on each setter ends in Refresh, which derives both pictures from the value. The objects are held
 * by id and looked up again on each use, so the bar never keeps a pointer to them.
 */
#include "platform/ui/UIProgressBar.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/scene/SceneManager.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UIWidget.h"

namespace platform {

// The comparison comes after the clamp, so at 1 a call with 1.5 changes nothing and no listener
// hears it. Listeners run after Refresh and see the bar already moved.
void UIProgressBar::SetValue(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == value_) return;
    value_ = value;
    Refresh();
    // Iterating a copy lets a listener add or remove listeners while it runs. One removed during
    // the round is still called in it, and one added first hears the next change.
    const auto listeners = listeners_;
    for (const auto& [token, listener] : listeners)
        if (listener) listener(value_);
}

UIWidget* UIProgressBar::Foreground() const {
    SceneObject* object = foreground_ != 0 ? Scene().Find(foreground_) : nullptr;
    return object != nullptr ? object->GetComponent<UIWidget>() : nullptr;
}

// Measures the widget as it stands, so it must have its full width at this moment, not an already
// shortened one. With null, the width of -1 tells Refresh that there is nothing to stretch.
void UIProgressBar::SetForeground(UIWidget* widget) {
    foreground_ = widget != nullptr ? widget->Object().Id() : 0;
    fullWidth_ = -1;
    if (widget != nullptr) {
        fullWidth_ = widget->Width();
        // The left edge is the point that stays fixed: at x 0 with pivot 0.5 and width 200 it is
        // -100.
        leftEdge_ = widget->GetTransform().LocalPosition().x - widget->Pivot().x * fullWidth_;
    }
    Refresh();
}

SceneObject* UIProgressBar::Thumb() const {
    return thumb_ != 0 ? Scene().Find(thumb_) : nullptr;
}

void UIProgressBar::SetThumb(SceneObject* thumb) {
    thumb_ = thumb != nullptr ? thumb->Id() : 0;
    Refresh();
}

int UIProgressBar::AddOnChange(std::function<void(float)> listener) {
    const int token = nextToken_++;
    listeners_.emplace(token, std::move(listener));
    return token;
}

void UIProgressBar::RemoveOnChange(int token) {
    listeners_.erase(token);
}

void UIProgressBar::Refresh() {
    if (UIWidget* foreground = Foreground()) {
        auto* sprite = dynamic_cast<UISprite*>(foreground);
        if (sprite != nullptr && sprite->Type() == SpriteType::Filled) {
            sprite->SetFillAmount(value_);
        } else if (fullWidth_ >= 0) {
            const float width = fullWidth_ * value_;
            foreground->SetWidth(width);  // at 0 even a sliced sprite draws nothing
            Transform& t = foreground->GetTransform();
            Vec3 position = t.LocalPosition();
            // Changing the width moves the edges around the pivot, so x is set anew to hold the
            // left edge. With edge -100, pivot 0.5 and full width 200, value 0.25 gives width 50
            // and x -75.
            position.x = leftEdge_ + foreground->Pivot().x * width;
            t.SetLocalPosition(position);
        }
    }
    if (SceneObject* thumb = Thumb())
        if (UIWidget* bar = Object().GetComponent<UIWidget>()) {
            const Rect rect = bar->LocalRect();
            Vec3 position = thumb->GetTransform().LocalPosition();
            // Only x follows the value; y and z stay as they were laid out. A bar rect from -100
            // with width 200 puts the thumb at -50 for 0.25.
            position.x = rect.x + rect.width * value_;
            thumb->GetTransform().SetLocalPosition(position);
        }
}

// A path that is set but leads nowhere throws, whereas an empty one just leaves that part out.
void UIProgressBar::OnCreate() {
    if (!foregroundPath_.empty()) {
        SceneObject* object = Object().FindChild(foregroundPath_);
        if (object == nullptr || object->GetComponent<UIWidget>() == nullptr)
            throw std::runtime_error("progress bar '" + Object().Name() + "': no widget at \"" +
                                     foregroundPath_ + "\"");
        SetForeground(object->GetComponent<UIWidget>());
    }
    if (!thumbPath_.empty()) {
        SceneObject* object = Object().FindChild(thumbPath_);
        if (object == nullptr)
            throw std::runtime_error("progress bar '" + Object().Name() + "': no object at \"" + thumbPath_ +
                                     "\"");
        SetThumb(object);
    }
    Refresh();
}

// Writes the value directly, so no listener is called for the starting value; OnCreate's Refresh
// shows it.
void UIProgressBar::Configure(const nlohmann::json& fields) {
    using namespace uifields;
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key == "value")
            value_ = std::clamp(Number(key, value), 0.0f, 1.0f);
        else if (key == "foreground")
            foregroundPath_ = String(key, value);
        else if (key == "thumb")
            thumbPath_ = String(key, value);
        else
            throw std::runtime_error("unknown field \"" + key + "\"");
    }
}

}  // namespace platform
