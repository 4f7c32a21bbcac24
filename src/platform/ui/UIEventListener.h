#pragma once
// Callbacks for the gestures on one object, set by game code on any widget object (a slot, a
// background, a portrait): each is called with the object when set. Setting onScroll makes the
// object take the wheel. Get() finds or adds the listener of an object.
#include <functional>

#include "platform/Math.h"
#include "platform/ui/UIInteractive.h"

namespace platform {

class SceneObject;

class UIEventListener : public UIInteractive {
public:
    UIEventListener() = default;
    static UIEventListener& Get(SceneObject& object);

    std::function<void(SceneObject&)> onClick;
    std::function<void(SceneObject&, bool pressed)> onPress;
    std::function<void(SceneObject&, const Vec2& delta)> onDrag;
    std::function<void(SceneObject&, float delta)> onScroll;
    std::function<void(SceneObject&, bool selected)> onSelect;

    void OnPress(bool pressed) override;
    void OnClick() override;
    void OnDrag(const Vec2& delta) override;
    void OnScroll(float delta) override;
    void OnSelect(bool selected) override;
    bool HandlesScroll() const override { return static_cast<bool>(onScroll); }
    bool IsSelectable() const override { return static_cast<bool>(onSelect); }
};

}  // namespace platform
