/*
 * Turns one SDL event into at most one InputEvent: a switch on the event type fills the fields
 * that type uses and leaves the others at their defaults, and a type it does not handle gives
 * nullopt. Mouse and finger positions go through separate helpers because SDL reports them in
 * different units, but both end in the same pixel space. Nothing is kept between calls, so the
 * result depends on the event and the mapping alone.
 */
#include "platform/input/SdlInputEvents.h"

#include <SDL2/SDL.h>

namespace platform {
namespace {

// Scales by drawable size over window size, then flips y. With an 800x600 window and a 1600x1200
// drawable, (100, 50) becomes (200, 1200 - 100) = (200, 1100). A window size of zero or less is
// taken as 1, so the division is always defined.
Vec2 FromWindow(int x, int y, const ScreenMapping& m) {
    const float sx =
        static_cast<float>(m.pixelWidth) / static_cast<float>(m.windowWidth > 0 ? m.windowWidth : 1);
    const float sy =
        static_cast<float>(m.pixelHeight) / static_cast<float>(m.windowHeight > 0 ? m.windowHeight : 1);
    return {static_cast<float>(x) * sx, static_cast<float>(m.pixelHeight) - static_cast<float>(y) * sy};
}

// Fractions need only the drawable size: in 1600x1200 pixels, (0.25, 0.25) becomes (400, 900).
Vec2 FromFinger(float x, float y, const ScreenMapping& m) {
    return {x * static_cast<float>(m.pixelWidth), static_cast<float>(m.pixelHeight) * (1.0f - y)};
}

// Side buttons and the like give nullopt, which makes the caller drop both their press and their
// release.
std::optional<PointerButton> ButtonOf(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return PointerButton::Left;
        case SDL_BUTTON_RIGHT:
            return PointerButton::Right;
        case SDL_BUTTON_MIDDLE:
            return PointerButton::Middle;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<InputEvent> InputEventFromSdl(const SDL_Event& event, const ScreenMapping& mapping) {
    InputEvent out;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            auto button = ButtonOf(event.button.button);
            if (!button) return std::nullopt;
            out.type =
                event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp;
            out.button = *button;
            out.position = FromWindow(event.button.x, event.button.y, mapping);
            return out;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            out.type = InputEventType::PointerMove;
            out.position = FromWindow(event.motion.x, event.motion.y, mapping);
            return out;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            float notches = event.wheel.preciseY;
            // The precise value keeps fractions of a notch; the whole-number field is used only
            // when the precise one is zero.
            if (notches == 0.0f) notches = static_cast<float>(event.wheel.y);
            // SDL marks wheels whose direction is reversed; undoing that here keeps the sign the
            // same for whoever reads it.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            // A purely sideways scroll has no vertical part and ends here.
            if (notches == 0.0f) return std::nullopt;
            out.type = InputEventType::Wheel;
            out.wheel = notches;
            return out;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            out.type = event.type == SDL_FINGERDOWN ? InputEventType::TouchDown
                       : event.type == SDL_FINGERUP ? InputEventType::TouchUp
                                                    : InputEventType::TouchMove;
            out.id = static_cast<int64_t>(event.tfinger.fingerId);
            out.position = FromFinger(event.tfinger.x, event.tfinger.y, mapping);
            return out;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.type = event.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
            out.key = event.key.keysym.sym;
            out.repeat = event.key.repeat != 0;
            return out;
        case SDL_TEXTINPUT:
            out.type = InputEventType::Text;
            // The std::string copies the characters out of the SDL event, so the result stays
            // valid once that event is reused.
            out.text = event.text.text;
            return out;
        case SDL_TEXTEDITING:
            out.type = InputEventType::Composition;
            out.text = event.edit.text;
            out.cursor = event.edit.start;
            return out;
        case SDL_WINDOWEVENT:
            // Other window events, such as a resize or a move, are not input.
            if (event.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return std::nullopt;
            out.type = InputEventType::Cancel;
            return out;
        default:
            return std::nullopt;
    }
}

}  // namespace platform
