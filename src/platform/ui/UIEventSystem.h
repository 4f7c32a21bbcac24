#pragma once
// Hands the frame's gestures to the UI: a press goes to the topmost hit target under it (across
// UI roots, nearest camera first) and that target keeps the touch's drags, release and click;
// a press on no target goes to the fallback receiver (the battlefield's gesture handler), and
// so do its drags and click. The wheel scrolls the object under the pointer, or the fallback
// when there is none. Also owns the global click event, the selected object (text input focus)
// and the switch that ignores all input. Process-wide, main thread only; the UI roots drive it
// once per frame from their Update. Targets are kept by object id, never by pointer, so a
// handler may destroy anything.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/input/GestureTracker.h"
#include "platform/scene/SceneObject.h"

namespace platform {

class SceneManager;
class UIInteractive;
class UIRoot;
class UIWidget;

// An object kept by scene and id: it may be gone when it is looked up.
struct UIObjectRef {
    SceneManager* scene = nullptr;
    ObjectId id = 0;
    SceneObject* Resolve() const;
    explicit operator bool() const { return id != 0; }
};

class UIEventSystem {
public:
    static UIEventSystem& Instance();

    void AddRoot(UIRoot& root);
    void RemoveRoot(UIRoot& root);

    // Applies this frame's input and hands out its gestures; later calls in the frame do nothing.
    void ProcessFrame();

    // While set, presses, drags, clicks and scrolls reach nobody (releases still do, so nothing
    // stays pressed), and a touch that went down meanwhile never clicks.
    void SetIgnoreAllInput(bool ignore) { ignoreAll_ = ignore; }
    bool IgnoreAllInput() const { return ignoreAll_; }

    // The receiver of gestures no widget takes; nullptr for none. It is forgotten when it dies.
    void SetFallbackReceiver(UIInteractive* receiver) { fallback_ = receiver; }
    UIInteractive* FallbackReceiver() const { return fallback_; }

    // Called for every click, before the clicked object hears of it; nullptr for a click that
    // went to the fallback receiver (or to nobody).
    int AddClickListener(std::function<void(SceneObject* clicked)> listener);
    void RemoveClickListener(int token);

    // --- during a gesture's handlers ---
    const Gesture* CurrentGesture() const { return current_; }
    Vec2 CurrentTouchPosition() const { return current_ ? current_->position : Vec2(0.0f); }
    int CurrentTouchCount() const { return current_ ? current_->touchCount : 0; }
    int64_t CurrentTouchId() const { return current_ ? current_->touchId : 0; }
    // The touch now (end of this frame's input), nullptr once it is up.
    const Touch* CurrentTouch() const;
    // Every touch as this frame's input left them (a pinch needs the other finger too).
    const GestureTracker* CurrentState() const { return current_ ? state_ : nullptr; }

    // The topmost hit target under a screen point, nullptr for none.
    SceneObject* Raycast(const Vec2& screen) const;
    // The UI root and widget that a hit on `object` belongs to.
    UIRoot* RootOf(const SceneObject& object) const;

    SceneObject* Selected() const;
    // Selects an object (nullptr: none), telling the old and new one.
    void SetSelected(SceneObject* object);

    // Dispatches `state`'s gestures now (ProcessFrame does it with the engine's input).
    void Dispatch(const GestureTracker& state);
    // Forgets touches, selection and switches (tests; the last root going away does it too).
    void Reset();
    void Forget(UIInteractive& interactive);

private:
    UIEventSystem() = default;

    using ObjectRef = UIObjectRef;
    struct Pressed {
        ObjectRef target;  // empty: the fallback receiver
        bool ignored = false;
    };

    static ObjectRef RefOf(SceneObject* object);
    // Calls `call` on each enabled interactive of the object that takes input, while it lives.
    void Notify(const ObjectRef& target, const std::function<void(UIInteractive&)>& call);
    void NotifyFallback(const std::function<void(UIInteractive&)>& call);
    void HandOut(const Gesture& gesture);

    std::vector<UIRoot*> roots_;
    std::map<int64_t, Pressed> pressed_;
    std::optional<std::pair<int64_t, Pressed>> released_;
    ObjectRef selected_;
    UIInteractive* fallback_ = nullptr;
    std::map<int, std::function<void(SceneObject*)>> clickListeners_;
    int nextToken_ = 1;
    bool ignoreAll_ = false;
    const Gesture* current_ = nullptr;
    const GestureTracker* state_ = nullptr;
    int64_t dispatchedFrame_ = -1;
};

}  // namespace platform
