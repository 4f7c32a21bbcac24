#pragma once
// Picks and starts the backend at start-up. Auto: a window when a display exists (DISPLAY or
// WAYLAND_DISPLAY set and the window opens), else headless; headless: EGL offscreen when it
// initialises, else null. Every fallback is written to the development log.
#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/runtime/Engine.h"

namespace platform {

class BackendFactory {
public:
    // Throws std::runtime_error only for BackendChoice::Window when no window can be opened.
    static std::unique_ptr<Backend> Create(BackendChoice choice, int width, int height,
                                           const std::string& title);
    static bool DisplayAvailable();
};

}  // namespace platform
