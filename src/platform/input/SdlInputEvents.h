#pragma once
// SDL's events in the input layer's terms. Mouse coordinates (window points, top-down) and
// finger coordinates (0..1 of the window, top-down) become screen pixels from the bottom-left
// of the drawable. Mouse events SDL makes up from touches, and touch events it makes up from
// the mouse, give nothing, so each real contact counts once. Focus loss cancels every touch.
#include <optional>

#include "platform/input/InputEvent.h"

union SDL_Event;

namespace platform {

struct ScreenMapping {
    int windowWidth = 1, windowHeight = 1;  // SDL window size, in points
    int pixelWidth = 1, pixelHeight = 1;    // the drawable, in pixels
};

std::optional<InputEvent> InputEventFromSdl(const SDL_Event& event, const ScreenMapping& mapping);

}  // namespace platform
