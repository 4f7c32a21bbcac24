#pragma once
// The loading screen's entry points (class operations only): Play covers the screen with the
// "UILoading" topping, switches all UI input off and, a quarter of a second later, runs the
// callback (typically a scene change); Revert, called by the new scene once it is ready, takes
// the screen away and gives input back. A Play while a loading screen exists is ignored, so
// repeated requests to change scene are harmless. Main thread only; needs the window manager.
#include <functional>
#include <string_view>

namespace screens {

class UILoading;

using LoadingCallback = std::function<void()>;

class LoadingController {
public:
    static void Play(std::string_view desc, LoadingCallback callback);
    static bool IsActiving() { return uiLoading != nullptr; }
    static void Revert();
    static UILoading* Current() { return uiLoading; }

private:
    friend class UILoading;
    static UILoading* uiLoading;
};

}  // namespace screens
