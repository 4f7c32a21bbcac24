#pragma once
// Turns a frame's input events into the toolkit's touches and gestures: the left mouse button
// is one more finger (MOUSE_TOUCH_ID); a press released without moving beyond TAP_SLOP pixels
// from where it began is a click; beyond that the touch drags, with one drag per touch and frame
// carrying the motion since the last one; the wheel scrolls by WHEEL_STEP per notch; two touches
// give a pinch scale. Also keeps pointer buttons and axes, keys, and the frame's text events.
// Pure logic over InputEvent, driven once per frame: BeginFrame, Feed each event, EndFrame.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/input/InputEvent.h"

namespace platform {

struct Touch {
    int64_t id = 0;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};       // moved this frame
    Vec2 start{0.0f};       // where it went down
    bool began = false;     // went down in this frame
    bool dragging = false;  // moved beyond the tap slop at some point
    int64_t frame = 0;      // the frame it went down in
};

enum class GestureType { Press, Release, Click, Drag, Scroll };

struct Gesture {
    GestureType type = GestureType::Press;
    int64_t touchId = 0;  // the touch (the pointer's MOUSE_TOUCH_ID for scrolls)
    Vec2 position{0.0f};
    Vec2 delta{0.0f};    // drags: motion since the touch's previous drag (the first includes the slop)
    float scroll = 0;    // scrolls
    int touchCount = 0;  // touches down when it happened (a released touch no longer counts)
};

class GestureTracker {
public:
    static constexpr int64_t MOUSE_TOUCH_ID = -1;
    static constexpr float TAP_SLOP = 8.0f;
    static constexpr float WHEEL_STEP = 0.1f;

    // Forgets this-frame flags and gestures. `frame` numbers the frame (for Touch::frame).
    void BeginFrame(int64_t frame);
    void Feed(const InputEvent& event);
    // Hands out the drags still owed for this frame.
    void EndFrame();

    // --- touches ---
    const std::vector<Touch>& Touches() const { return touches_; }
    int TouchCount() const { return static_cast<int>(touches_.size()); }
    // nullptr when that touch is not down.
    const Touch* FindTouch(int64_t id) const;
    // current distance / previous distance of the first two touches; 1 unless exactly two are
    // down and neither began this frame.
    float PinchScale() const;
    static float PinchScale(const Touch& a, const Touch& b);

    // --- this frame's gestures, in the order they happened ---
    const std::vector<Gesture>& Gestures() const { return gestures_; }

    // --- pointer ---
    Vec2 PointerPosition() const { return pointer_; }
    Vec2 PointerDelta() const { return pointerDelta_; }
    bool PointerButtonHeld(PointerButton button) const { return held_[Index(button)]; }
    bool PointerButtonDown(PointerButton button) const { return down_[Index(button)]; }
    bool PointerButtonUp(PointerButton button) const { return up_[Index(button)]; }
    float ScrollDelta() const { return scroll_; }
    // "Mouse X" and "Mouse Y": pointer pixels moved this frame; "Mouse ScrollWheel": the scroll.
    // 0 for any other name.
    float Axis(std::string_view name) const;

    // --- keys and text ---
    bool KeyHeld(int32_t key) const;
    bool KeyDown(int32_t key) const;  // pressed this frame (auto-repeat not counted)
    // Key downs (repeats included), text and composition events of this frame, in order.
    const std::vector<InputEvent>& TextEvents() const { return textEvents_; }

    int64_t Frame() const { return frame_; }

private:
    static size_t Index(PointerButton button) { return static_cast<size_t>(button); }
    Touch* Find(int64_t id);
    void Press(int64_t id, Vec2 position);
    void Move(int64_t id, Vec2 position);
    void Release(int64_t id, Vec2 position, bool allowClick);
    void FlushDrag(Touch& touch);

    struct DragState {
        int64_t id;
        Vec2 reported;  // position at the last drag handed out
    };

    std::vector<Touch> touches_;
    std::vector<DragState> drags_;
    std::vector<Gesture> gestures_;
    Vec2 pointer_{0.0f};
    Vec2 pointerDelta_{0.0f};
    bool held_[3] = {false, false, false};
    bool down_[3] = {false, false, false};
    bool up_[3] = {false, false, false};
    float scroll_ = 0;
    std::vector<int32_t> keysHeld_;
    std::vector<int32_t> keysDown_;
    std::vector<InputEvent> textEvents_;
    int64_t frame_ = 0;
};

}  // namespace platform
