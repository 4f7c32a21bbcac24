#include "platform/input/Input.h"

#include <SDL2/SDL.h>

#include "platform/runtime/Engine.h"
#include "platform/runtime/Screen.h"

namespace platform {

Input& Input::Instance() {
    static Input instance;
    return instance;
}

void Input::Queue(const InputEvent& event) {
    queued_.push_back(event);
}

void Input::AttachTo(Engine& engine) {
    // SDL switches text input on with the video subsystem; the IME should only wake for a field.
    if (!textInputActive_ && SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
    engine.SetInputEventHandler([this](const InputEvent& event) { Queue(event); });
}

bool Input::ProcessFrame(int64_t frame) {
    if (frame == processedFrame_) return false;
    processedFrame_ = frame;
    tracker_.BeginFrame(frame);
    // Handlers of this frame's events may queue more (a test, a replay); those wait a frame.
    std::vector<InputEvent> events;
    events.swap(queued_);
    for (const InputEvent& event : events) tracker_.Feed(event);
    tracker_.EndFrame();
    return true;
}

void Input::Reset() {
    queued_.clear();
    tracker_ = GestureTracker();
    processedFrame_ = -1;
    StopTextInput();
}

void Input::StartTextInput(const Rect& area) {
    textInputActive_ = true;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    // SDL wants the field in window points from the top-left.
    SDL_Rect rect{static_cast<int>(area.x),
                  static_cast<int>(static_cast<float>(Screen::Height()) - area.y - area.height),
                  static_cast<int>(area.width), static_cast<int>(area.height)};
    SDL_SetTextInputRect(&rect);
    SDL_StartTextInput();
}

void Input::StopTextInput() {
    if (!textInputActive_) return;
    textInputActive_ = false;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
}

}  // namespace platform
