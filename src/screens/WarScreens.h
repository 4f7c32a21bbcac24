#pragma once
// The windows of the war lifecycle on the window manager: the loading window through
// LoadingController, the battle screen "UIWar" (a window that is also the battle's IWarScreen)
// and the result window "UIWarResult". Installed at start-up as WarHooks::Screens(); one
// process-wide instance. A missing template gives no window (the window manager logs it).
// Main thread only; needs the window manager.
#include "battle/war/IWarScreens.h"

namespace screens {

class WarScreens final : public battle::IWarScreens {
public:
    static constexpr std::string_view WAR_WND_NAME = "UIWar";
    static constexpr std::string_view WAR_RESULT_WND_NAME = "UIWarResult";

    static WarScreens& Instance();

    void OpenLoading(std::string_view desc, std::function<void()> onReady) override;
    void CloseLoading() override;
    battle::IWarScreen* CreateWarScreen() override;
    void ShowWarScreen(battle::IWarScreen* screen) override;
    void DestroyWarScreen(battle::IWarScreen* screen) override;
    void ShowWarResult() override;
    // A topping over the windows: the window stack's changes leave it alone.
    void ShowReplayBar() override;
    void CloseReplayBar() override;
};

}  // namespace screens
