/*
 * Passes each gesture on an object to the matching callback, if one is set, together with that
 * object.
 */
#include "platform/ui/UIEventListener.h"

#include "platform/scene/SceneObject.h"

namespace platform {

// An existing listener comes back with its callbacks in place, so two users of one object that
// assign the same callback replace each other's.
UIEventListener& UIEventListener::Get(SceneObject& object) {
    if (UIEventListener* listener = object.GetComponent<UIEventListener>()) return *listener;
    return object.AddComponent<UIEventListener>();
}

// Each callback is copied before the call: it may destroy this listener.
void UIEventListener::OnPress(bool pressed) {
    if (auto callback = onPress) callback(Object(), pressed);
}

void UIEventListener::OnClick() {
    if (auto callback = onClick) callback(Object());
}

void UIEventListener::OnDrag(const Vec2& delta) {
    if (auto callback = onDrag) callback(Object(), delta);
}

void UIEventListener::OnScroll(float delta) {
    if (auto callback = onScroll) callback(Object(), delta);
}

void UIEventListener::OnSelect(bool selected) {
    if (auto callback = onSelect) callback(Object(), selected);
}

}  // namespace platform
