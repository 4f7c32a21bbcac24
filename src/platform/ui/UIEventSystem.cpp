/*
 * Turns gestures into calls on the UIInteractive components of the object under the touch.
 * ProcessFrame takes in a frame's input once, and Dispatch passes its gestures in order to
 * HandOut. A press fixes its target in pressed_, so drags and the release go there wherever the
 * finger moves; the release hands that record to released_ for the click that follows. Targets are
 * kept as scene and id and resolved again at each use, since handlers may destroy objects. Presses
 * and scrolls that hit nothing go to the fallback.
 */
#include "platform/ui/UIEventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UIInteractive.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"

namespace platform {
namespace {

// A widget that fails both tests is transparent to touches, and the search goes on to what lies
// behind it.
bool TakesTouches(const SceneObject& object, const UIWidget& widget) {
    if (widget.RaycastTarget()) return true;
    for (UIInteractive* interactive : object.GetComponents<UIInteractive>())
        if (interactive->IsActiveAndEnabled() && interactive->TakesInput()) return true;
    return false;
}

}  // namespace

UIEventSystem& UIEventSystem::Instance() {
    static UIEventSystem instance;
    return instance;
}

SceneObject* UIObjectRef::Resolve() const {
    return scene != nullptr && id != 0 ? scene->Find(id) : nullptr;
}

UIEventSystem::ObjectRef UIEventSystem::RefOf(SceneObject* object) {
    ObjectRef ref;
    if (object != nullptr) {
        ref.scene = &object->Scene();
        ref.id = object->Id();
    }
    return ref;
}

void UIEventSystem::AddRoot(UIRoot& root) {
    // A root added twice is kept once, so Raycast does not walk its widgets twice.
    if (std::find(roots_.begin(), roots_.end(), &root) == roots_.end()) roots_.push_back(&root);
}

void UIEventSystem::RemoveRoot(UIRoot& root) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &root), roots_.end());
    if (roots_.empty()) {
        // Nothing is left to press; a later root may live under a new engine counting frames anew.
        pressed_.clear();
        released_.reset();
        selected_ = ObjectRef{};
        dispatchedFrame_ = -1;
        Input::Instance().ForgetFrame();
    }
}

// Unlike RemoveRoot, this also drops the fallback, the click listeners and the ignore flag, but it
// keeps the registered roots. nextToken_ keeps counting, so a token from before cannot remove a
// listener added later.
void UIEventSystem::Reset() {
    pressed_.clear();
    released_.reset();
    selected_ = ObjectRef{};
    fallback_ = nullptr;
    clickListeners_.clear();
    ignoreAll_ = false;
    current_ = nullptr;
    state_ = nullptr;
    dispatchedFrame_ = -1;
}

// fallback_ is a plain pointer, so it has to be cleared before the component it points to goes
// away.
void UIEventSystem::Forget(UIInteractive& interactive) {
    if (fallback_ == &interactive) fallback_ = nullptr;
}

int UIEventSystem::AddClickListener(std::function<void(SceneObject*)> listener) {
    const int token = nextToken_++;
    clickListeners_.emplace(token, std::move(listener));
    return token;
}

void UIEventSystem::RemoveClickListener(int token) {
    clickListeners_.erase(token);
}

// Gives null outside a dispatch, and also during one when the tracker does not know the gesture's
// touch.
const Touch* UIEventSystem::CurrentTouch() const {
    return current_ != nullptr && state_ != nullptr ? state_->FindTouch(current_->touchId) : nullptr;
}

SceneObject* UIEventSystem::Raycast(const Vec2& screen) const {
    std::vector<UIRoot*> roots;
    for (UIRoot* root : roots_)
        if (root->IsActiveAndEnabled() && root->UICamera() != nullptr) roots.push_back(root);
    // The camera drawn last is on top.
    std::stable_sort(roots.begin(), roots.end(),
                     [](UIRoot* a, UIRoot* b) { return a->UICamera()->Depth() > b->UICamera()->Depth(); });
    std::vector<UIWidget*> widgets;
    for (UIRoot* root : roots) {
        widgets.clear();
        root->CollectWidgets(widgets);
        const Camera& camera = *root->UICamera();
        // Walks from the back of the list, so where widgets overlap the one collected last gets
        // the touch.
        for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
            UIWidget& widget = **it;
            if (TakesTouches(widget.Object(), widget) && widget.HitByScreenPoint(camera, screen))
                return &widget.Object();
        }
    }
    return nullptr;
}

UIRoot* UIEventSystem::RootOf(const SceneObject& object) const {
    return UIRoot::Of(object);
}

SceneObject* UIEventSystem::Selected() const {
    return selected_.Resolve();
}

void UIEventSystem::SetSelected(SceneObject* object) {
    if (object != nullptr && object->Id() == selected_.id && &object->Scene() == selected_.scene) return;
    // selected_ changes before the handlers run, so one that asks Selected() while losing the
    // selection already sees the new object.
    const ObjectRef old = selected_;
    selected_ = RefOf(object);
    if (old)
        Notify(old, [](UIInteractive& i) {
            if (i.IsSelectable()) i.OnSelect(false);
        });
    if (selected_)
        Notify(selected_, [](UIInteractive& i) {
            if (i.IsSelectable()) i.OnSelect(true);
        });
}

void UIEventSystem::Notify(const ObjectRef& target, const std::function<void(UIInteractive&)>& call) {
    SceneObject* object = target.Resolve();
    if (object == nullptr) return;
    const std::vector<UIInteractive*> handlers = object->GetComponents<UIInteractive>();
    for (UIInteractive* handler : handlers) {
        // An earlier handler may have destroyed the object or this component.
        object = target.Resolve();
        if (object == nullptr) return;
        const auto live = object->GetComponents<UIInteractive>();
        // Only the pointer's value is compared until it is found in the fresh list, so a destroyed
        // handler is never touched. Handlers added during the loop are not called.
        if (std::find(live.begin(), live.end(), handler) == live.end()) continue;
        if (handler->IsActiveAndEnabled() && handler->TakesInput()) call(*handler);
    }
}

void UIEventSystem::NotifyFallback(const std::function<void(UIInteractive&)>& call) {
    if (fallback_ != nullptr && fallback_->IsActiveAndEnabled()) call(*fallback_);
}

void UIEventSystem::ProcessFrame() {
    if (!Engine::Exists()) return;
    const int64_t frame = Time::FrameCount();
    if (frame == dispatchedFrame_) return;
    // Marked before dispatching, so further calls in the same frame return at once, even one made
    // from inside a handler.
    dispatchedFrame_ = frame;
    Input::Instance().ProcessFrame(frame);
    Dispatch(Input::Instance().State());
}

void UIEventSystem::Dispatch(const GestureTracker& state) {
    state_ = &state;
    // A handler may feed the tracker (tests do); walk a copy.
    const std::vector<Gesture> gestures = state.Gestures();
    for (const Gesture& gesture : gestures) {
        current_ = &gesture;
        HandOut(gesture);
    }
    // current_ points into the local copy of the gestures, which ends with this function.
    current_ = nullptr;
}

void UIEventSystem::HandOut(const Gesture& gesture) {
    switch (gesture.type) {
        case GestureType::Press: {
            Pressed& pressed = pressed_[gesture.touchId];
            // A reused touch id starts clean, even if its previous release never came.
            pressed = Pressed{};
            if (ignoreAll_) {
                // The ignored press is still recorded, so the rest of this touch stays silent even
                // if ignoreAll_ is switched off before the finger lifts.
                pressed.ignored = true;
                return;
            }
            SceneObject* hit = Raycast(gesture.position);
            pressed.target = RefOf(hit);
            bool selectable = false;
            if (hit != nullptr)
                for (UIInteractive* i : hit->GetComponents<UIInteractive>()) selectable |= i->IsSelectable();
            // Pressing empty space or an object that cannot be selected clears the selection, and
            // this happens before any OnPress(true).
            SetSelected(selectable ? hit : nullptr);
            const ObjectRef target = pressed.target;  // `pressed` may move while handlers run
            if (target)
                Notify(target, [](UIInteractive& i) { i.OnPress(true); });
            else
                NotifyFallback([](UIInteractive& i) { i.OnPress(true); });
            return;
        }
        case GestureType::Drag: {
            auto it = pressed_.find(gesture.touchId);
            // A drag without a recorded press, for example after Reset, is dropped.
            if (it == pressed_.end() || it->second.ignored || ignoreAll_) return;
            const ObjectRef target = it->second.target;
            if (target)
                Notify(target, [&](UIInteractive& i) { i.OnDrag(gesture.delta); });
            else
                NotifyFallback([&](UIInteractive& i) { i.OnDrag(gesture.delta); });
            return;
        }
        case GestureType::Release: {
            auto it = pressed_.find(gesture.touchId);
            if (it == pressed_.end()) return;
            // The click, if any, comes next and needs to know where the press went.
            released_ = std::make_pair(gesture.touchId, it->second);
            // Erased before the handlers run, so nothing they do to pressed_ can upset the
            // iterator.
            pressed_.erase(it);
            // ignoreAll_ is deliberately absent from this test: a handler that got OnPress(true)
            // before it was switched on still gets its OnPress(false).
            if (released_->second.ignored) return;
            const ObjectRef target = released_->second.target;
            if (target)
                Notify(target, [](UIInteractive& i) { i.OnPress(false); });
            else
                NotifyFallback([](UIInteractive& i) { i.OnPress(false); });
            return;
        }
        case GestureType::Click: {
            // Only the latest release is remembered, so a click counts only if no other touch was
            // released in between.
            if (!released_ || released_->first != gesture.touchId) return;
            const Pressed pressed = released_->second;
            released_.reset();
            if (pressed.ignored || ignoreAll_) return;
            // A click counts where the press began and the release ended on the same target.
            SceneObject* hit = Raycast(gesture.position);
            SceneObject* target = pressed.target.Resolve();
            // A target destroyed since the press resolves to null, which would equal a miss in the
            // raycast and send the click to the fallback.
            if (pressed.target && target == nullptr) return;
            if (target != hit) return;
            auto listeners = clickListeners_;
            for (const auto& [token, listener] : listeners) {
                // A listener removed by an earlier one during this click is skipped; one added
                // during it waits for the next click.
                if (clickListeners_.count(token) == 0) continue;
                // Resolved again for each listener, so a later one gets null if an earlier one
                // destroyed the target.
                listener(pressed.target ? pressed.target.Resolve() : nullptr);
            }
            if (pressed.target)
                Notify(pressed.target, [](UIInteractive& i) { i.OnClick(); });
            else
                NotifyFallback([](UIInteractive& i) { i.OnClick(); });
            return;
        }
        case GestureType::Scroll: {
            if (ignoreAll_) return;
            SceneObject* hit = Raycast(gesture.position);
            if (hit == nullptr) {
                NotifyFallback([&](UIInteractive& i) { i.OnScroll(gesture.scroll); });
                return;
            }
            // The wheel climbs from the object hit to the nearest ancestor that handles scrolling,
            // so a plain item inside a scrolling list moves the list. If no ancestor handles it,
            // the scroll is dropped and the fallback is not asked.
            for (SceneObject* at = hit; at != nullptr; at = at->Parent())
                for (UIInteractive* i : at->GetComponents<UIInteractive>())
                    if (i->IsActiveAndEnabled() && i->HandlesScroll()) {
                        Notify(RefOf(at), [&](UIInteractive& handler) {
                            if (handler.HandlesScroll()) handler.OnScroll(gesture.scroll);
                        });
                        // Leaves at once, because the handlers may have destroyed the objects and
                        // components these loops are walking.
                        return;
                    }
            return;
        }
    }
}

}  // namespace platform
