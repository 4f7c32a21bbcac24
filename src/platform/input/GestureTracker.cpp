/*
 * Keeps the state of touches, pointer buttons and keys across frames and derives each frame's
 * gestures from the input events. Feed routes left-button and touch events alike into Press, Move
 * and Release, so mouse and fingers share one path. Press and Release add gestures at once, while
 * Move only updates the touch; the drag it causes is emitted by FlushDrag, from Release or
 * EndFrame. touches_ and drags_ are kept in step, with one entry per id in each.
 */
#include "platform/input/GestureTracker.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace platform {

// Clears only what describes a single frame. Touches, drag records, held buttons and held keys
// carry over, because their releases may come many frames later.
void GestureTracker::BeginFrame(int64_t frame) {
    frame_ = frame;
    for (Touch& touch : touches_) {
        touch.began = false;
        touch.delta = Vec2(0.0f);
    }
    gestures_.clear();
    pointerDelta_ = Vec2(0.0f);
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    scroll_ = 0;
    keysDown_.clear();
    textEvents_.clear();
}

Touch* GestureTracker::Find(int64_t id) {
    for (Touch& touch : touches_)
        if (touch.id == id) return &touch;
    return nullptr;
}

const Touch* GestureTracker::FindTouch(int64_t id) const {
    for (const Touch& touch : touches_)
        if (touch.id == id) return &touch;
    return nullptr;
}

void GestureTracker::Feed(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::PointerDown:
        case InputEventType::PointerUp: {
            const bool pressed = event.type == InputEventType::PointerDown;
            // The delta is summed per event, so moves from x 10 to 14 to 20 in one frame give 10.
            // Buttons update the position too, as a press can arrive somewhere no move reported.
            pointerDelta_ += event.position - pointer_;
            pointer_ = event.position;
            const size_t b = Index(event.button);
            if (held_[b] == pressed) break;  // a repeated press or a release of nothing
            held_[b] = pressed;
            (pressed ? down_ : up_)[b] = true;
            if (event.button == PointerButton::Left) {
                if (pressed)
                    Press(MOUSE_TOUCH_ID, event.position);
                else
                    Release(MOUSE_TOUCH_ID, event.position, true);
            }
            break;
        }
        case InputEventType::PointerMove:
            pointerDelta_ += event.position - pointer_;
            pointer_ = event.position;
            Move(MOUSE_TOUCH_ID, event.position);
            break;
        case InputEventType::TouchDown:
            Press(event.id, event.position);
            break;
        case InputEventType::TouchUp:
            Release(event.id, event.position, true);
            break;
        case InputEventType::TouchMove:
            Move(event.id, event.position);
            break;
        case InputEventType::Wheel: {
            const float step = event.wheel * WHEEL_STEP;
            // scroll_ totals the frame while each gesture carries only its own step: wheel events
            // of 1 and 2 give gestures of 0.1 and 0.2 and a total of 0.3.
            scroll_ += step;
            Gesture scroll;
            scroll.type = GestureType::Scroll;
            scroll.touchId = MOUSE_TOUCH_ID;
            scroll.position = pointer_;
            scroll.scroll = step;
            scroll.touchCount = TouchCount();
            gestures_.push_back(scroll);
            break;
        }
        case InputEventType::KeyDown:
            // Only a first press counts as down, but repeats still go to textEvents_ so that held
            // keys can act on text.
            if (!event.repeat && !KeyHeld(event.key)) {
                keysHeld_.push_back(event.key);
                keysDown_.push_back(event.key);
            }
            textEvents_.push_back(event);
            break;
        case InputEventType::KeyUp:
            keysHeld_.erase(std::remove(keysHeld_.begin(), keysHeld_.end(), event.key), keysHeld_.end());
            break;
        case InputEventType::Text:
        case InputEventType::Composition:
            textEvents_.push_back(event);
            break;
        case InputEventType::Cancel: {
            // Release erases from touches_, so the ids are collected first instead of looping over
            // the vector while it shrinks. Cancelled touches give a Release but no Click, and held
            // buttons report up so that no press stays open.
            std::vector<int64_t> ids;
            for (const Touch& touch : touches_) ids.push_back(touch.id);
            for (int64_t id : ids) Release(id, Find(id)->position, false);
            for (size_t b = 0; b < 3; ++b)
                if (held_[b]) {
                    held_[b] = false;
                    up_[b] = true;
                }
            keysHeld_.clear();
            break;
        }
    }
}

void GestureTracker::Press(int64_t id, Vec2 position) {
    if (Find(id) != nullptr) Release(id, position, false);  // a lost release: end it quietly
    Touch touch;
    touch.id = id;
    touch.position = touch.start = position;
    touch.began = true;
    touch.frame = frame_;
    touches_.push_back(touch);
    // The drag baseline starts at the press position, so the first drag includes the distance
    // covered inside the tap slop.
    drags_.push_back({id, position});
    Gesture press;
    press.type = GestureType::Press;
    press.touchId = id;
    press.position = position;
    press.touchCount = TouchCount();
    gestures_.push_back(press);
}

void GestureTracker::Move(int64_t id, Vec2 position) {
    Touch* touch = Find(id);
    // Moves without a matching press are dropped here, which is the normal case for a mouse
    // hovering with no button held.
    if (touch == nullptr) return;
    touch->delta += position - touch->position;
    touch->position = position;
    // The flag is not cleared while the touch lasts, so a finger that strays and comes back still
    // does not click. Exactly 8 pixels from the start still counts as a tap.
    if (!touch->dragging && glm::length(position - touch->start) > TAP_SLOP) touch->dragging = true;
}

// Emits the motion since the last reported position. Pressed at x 100 and moved to 106, a touch
// owes nothing; at 110 it has passed the slop and the drag carries 10; a later move to 115 gives
// 5. A touch back at its reported position adds no empty drag.
void GestureTracker::FlushDrag(Touch& touch) {
    if (!touch.dragging) return;
    for (DragState& drag : drags_) {
        if (drag.id != touch.id) continue;
        const Vec2 delta = touch.position - drag.reported;
        if (delta == Vec2(0.0f)) return;
        drag.reported = touch.position;
        Gesture gesture;
        gesture.type = GestureType::Drag;
        gesture.touchId = touch.id;
        gesture.position = touch.position;
        gesture.delta = delta;
        gesture.touchCount = TouchCount();
        gestures_.push_back(gesture);
        return;
    }
}

void GestureTracker::Release(int64_t id, Vec2 position, bool allowClick) {
    if (Find(id) == nullptr) return;
    // The order matters. The final motion goes in first, as it may still pass the slop and rule
    // out a click. The copy is taken after that, because the erase below ends the stored touch.
    // The owed drag is flushed while the touch and its drag record exist, so it comes before the
    // Release and still counts this finger.
    Move(id, position);
    Touch touch = *Find(id);
    FlushDrag(*Find(id));
    touches_.erase(
        std::remove_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; }),
        touches_.end());
    drags_.erase(std::remove_if(drags_.begin(), drags_.end(), [&](const DragState& d) { return d.id == id; }),
                 drags_.end());
    Gesture release;
    release.type = GestureType::Release;
    release.touchId = id;
    release.position = touch.position;
    release.touchCount = TouchCount();
    gestures_.push_back(release);
    // The click reuses the release's id, position and count. A single-finger tap gives Press with
    // count 1, then Release and Click with count 0.
    if (allowClick && !touch.dragging) {
        release.type = GestureType::Click;
        gestures_.push_back(release);
    }
}

void GestureTracker::EndFrame() {
    // Several moves in one frame come out here as one drag per touch. Touches released earlier in
    // the frame were already flushed by Release.
    for (Touch& touch : touches_) FlushDrag(touch);
}

float GestureTracker::PinchScale(const Touch& a, const Touch& b) {
    // Subtracting this frame's delta gives the positions at the start of the frame. Fingers going
    // from 100 to 150 pixels apart give 1.5; two that started on the same point give 1 instead of
    // a division by zero.
    const float before = glm::length((a.position - a.delta) - (b.position - b.delta));
    const float now = glm::length(a.position - b.position);
    return before > 0.0f ? now / before : 1.0f;
}

float GestureTracker::PinchScale() const {
    // A touch that began in this frame has no position from the frame before, so a ratio would
    // compare unrelated distances.
    if (touches_.size() != 2 || touches_[0].began || touches_[1].began) return 1.0f;
    return PinchScale(touches_[0], touches_[1]);
}

float GestureTracker::Axis(std::string_view name) const {
    if (name == "Mouse X") return pointerDelta_.x;
    if (name == "Mouse Y") return pointerDelta_.y;
    if (name == "Mouse ScrollWheel") return scroll_;
    return 0.0f;
}

bool GestureTracker::KeyHeld(int32_t key) const {
    return std::find(keysHeld_.begin(), keysHeld_.end(), key) != keysHeld_.end();
}

bool GestureTracker::KeyDown(int32_t key) const {
    // Stays true for the frame even if the key was released again within it, when KeyHeld is
    // already false.
    return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end();
}

}  // namespace platform
