#pragma once
// The engine's input: gathers the window's events as they are polled (or events a test
// queues) and applies them once per frame to the gesture tracker, whose state game code and
// the UI toolkit read during the frame. Also switches the platform's text input (and IME) on
// and off for text fields. Process-wide, main thread only. ProcessFrame runs at the start of the
// frame's updates (the UI root calls it; whoever comes first in a frame wins, later calls wait).
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/input/GestureTracker.h"
#include "platform/input/InputEvent.h"

namespace platform {

class Engine;

class Input {
public:
    static Input& Instance();

    void Queue(const InputEvent& event);
    // Routes the engine's SDL events here (only the window backend delivers any).
    void AttachTo(Engine& engine);

    // Applies what was queued since the previous frame. Once per frame number; returns whether
    // this call did it.
    bool ProcessFrame(int64_t frame);
    const GestureTracker& State() const { return tracker_; }
    // Forgets queued events, touches and keys (between tests, or after a long pause).
    void Reset();
    // Lets the next ProcessFrame run whatever its number (a new engine counts frames from 1).
    void ForgetFrame() { processedFrame_ = -1; }

    // --- text input (SDL text input events and IME composition) ---
    // `area` is the field, in screen pixels from the bottom-left, so the IME can place its window.
    void StartTextInput(const Rect& area);
    void StopTextInput();
    bool IsTextInputActive() const { return textInputActive_; }

private:
    Input() = default;
    std::vector<InputEvent> queued_;
    GestureTracker tracker_;
    int64_t processedFrame_ = -1;
    bool textInputActive_ = false;
};

}  // namespace platform
