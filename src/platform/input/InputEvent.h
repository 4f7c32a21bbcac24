#pragma once
// One input happening, as the input layer sees it after leaving SDL behind: pointer (mouse)
// buttons and motion, touch fingers, the wheel, keys, committed text and IME composition.
// Positions are screen pixels from the bottom-left corner, like camera screen points.
// A plain value; tests build them directly.
#include <cstdint>
#include <string>

#include "platform/Math.h"

namespace platform {

enum class InputEventType {
    PointerDown,  // `button` pressed at `position`
    PointerUp,
    PointerMove,
    TouchDown,  // finger `id` at `position`
    TouchUp,
    TouchMove,
    Wheel,    // `wheel` notches, positive away from the user
    KeyDown,  // `key` (an SDL keycode); `repeat` for auto-repeat
    KeyUp,
    Text,         // `text` committed (typed, or the IME's final text)
    Composition,  // `text` being composed by the IME, `cursor` inside it; empty when it ends
    Cancel,       // every touch and button let go without clicks (focus lost)
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    int64_t id = 0;  // finger id for touch events
    PointerButton button = PointerButton::Left;
    Vec2 position{0.0f};
    float wheel = 0;
    int32_t key = 0;
    bool repeat = false;
    std::string text;
    int cursor = 0;
};

}  // namespace platform
