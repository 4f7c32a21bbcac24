/*
 * Turns a backend choice into a started backend and steps down when one cannot start. Starting
 * means constructing: a constructor that throws is the signal to try the next kind, from window to
 * EGL offscreen to null. The printable names of the kinds are defined here too.
 */
#include "platform/backend/BackendFactory.h"

#include <cstdlib>
#include <exception>

#include "platform/Log.h"
#include "platform/backend/EglHeadlessBackend.h"
#include "platform/backend/NullBackend.h"
#include "platform/backend/SdlWindowBackend.h"

namespace platform {
namespace {

std::unique_ptr<Backend> Headless(int width, int height) {
    try {
        return std::make_unique<EglHeadlessBackend>(width, height);
    } catch (const std::exception& e) {
        Log(LogCategory::Load, "Offscreen - unavailable ({}); drawing nothing", e.what());
        return std::make_unique<NullBackend>(width, height);
    }
}

}  // namespace

std::string_view BackendKindName(BackendKind kind) {
    switch (kind) {
        case BackendKind::Window:
            return "window";
        case BackendKind::Headless:
            return "offscreen";
        case BackendKind::Null:
            return "null";
    }
    return "?";
}

// An empty variable counts as missing. True says only that a display is named; opening the window
// can still fail.
bool BackendFactory::DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return true;
    return false;
}

std::unique_ptr<Backend> BackendFactory::Create(BackendChoice choice, int width, int height,
                                                const std::string& title) {
    switch (choice) {
        case BackendChoice::Null:
            return std::make_unique<NullBackend>(width, height);
        case BackendChoice::Window:
            // Not caught here: a caller that asks for a window gets the exception, not a fallback.
            return std::make_unique<SdlWindowBackend>(width, height, title);
        case BackendChoice::Headless:
            return Headless(width, height);
        case BackendChoice::Auto:
            if (DisplayAvailable()) {
                try {
                    return std::make_unique<SdlWindowBackend>(width, height, title);
                } catch (const std::exception& e) {
                    Log(LogCategory::Load, "Window - unavailable ({}); running headless", e.what());
                }
            }
            return Headless(width, height);
    }
    // Each case above returns, so this serves a value that none of them names.
    return Headless(width, height);
}

}  // namespace platform
