#pragma once
// The windows the war lifecycle opens and closes: the loading window between scenes, the battle
// screen "UIWar" and the result window "UIWarResult". Implemented by the screens layer and
// installed at start-up (WarHooks); the battle never includes a window itself. Main thread only.
#include <functional>
#include <string_view>

namespace battle {

class IWarScreen;

class IWarScreens {
public:
    virtual ~IWarScreens() = default;

    // Covers the screen with the loading window showing `desc` (a localisation key) and runs
    // `onReady` once it is up. Ignored while a loading window is open, so a repeated request is
    // harmless.
    virtual void OpenLoading(std::string_view desc, std::function<void()> onReady) = 0;
    // Takes the loading window away, if one is open.
    virtual void CloseLoading() = 0;
    // The battle screen, made but not shown; null when the template is missing or is not a
    // battle screen. It stays the screens layer's until DestroyWarScreen.
    virtual IWarScreen* CreateWarScreen() = 0;
    // The last loading step: the battle screen appears on the window stack.
    virtual void ShowWarScreen(IWarScreen* screen) = 0;
    virtual void DestroyWarScreen(IWarScreen* screen) = 0;
    // The result window, made and shown; it reads the result from WarManager::Instance().
    virtual void ShowWarResult() = 0;
    // The replay bar over the battle screen of a watched replay (pace, timeline, leave); it reads
    // and drives WarManager::Instance(). CloseReplayBar takes it away (nothing without one).
    virtual void ShowReplayBar() = 0;
    virtual void CloseReplayBar() = 0;
};

}  // namespace battle
