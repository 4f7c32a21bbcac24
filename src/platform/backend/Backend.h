#pragma once
// The contract of a platform backend: where frames are shown and where events come from. Three
// implementations: an SDL window with a GLES 3 context, an EGL offscreen context (no display
// needed; the "screen" is an offscreen frame) and the null backend (no GPU at all). Each owns its
// render device. Created once at start-up (BackendFactory) and owned by the engine.
#include <string_view>

#include "platform/backend/RenderDevice.h"
#include "platform/input/InputEvent.h"

namespace platform {

enum class BackendKind { Window, Headless, Null };

std::string_view BackendKindName(BackendKind kind);

// What a backend reports while polling; the engine implements it.
class BackendListener {
public:
    virtual ~BackendListener() = default;
    virtual void OnQuitRequested() = 0;
    // Minimised (paused = true) or restored.
    virtual void OnApplicationPause(bool paused) = 0;
    virtual void OnApplicationFocus(bool focused) = 0;
    virtual void OnScreenResized(int width, int height) = 0;
    // A pointer, touch, wheel, key or text input, already in screen pixels, for the input layer.
    virtual void OnInputEvent(const InputEvent& event) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual BackendKind Kind() const = 0;
    virtual RenderDevice& Device() = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;

    virtual void PollEvents(BackendListener& listener) = 0;
    // Sleeps until an event arrives or `seconds` pass (while paused); headless backends return.
    virtual void WaitForEvents(double seconds) = 0;
    // Shows the frame just drawn.
    virtual void Present() = 0;
    // The headless backends change their frame size; the window backend resizes its window.
    virtual void SetScreenSize(int width, int height) = 0;
};

}  // namespace platform
