/*
 * Holds the process-wide pointers through which the battle reaches the layers above it, with
 * do-nothing objects as fallbacks. Side AIs, presentation and screens start on their fallback and
 * return to it when null is installed, so their getters can dereference without a check. The
 * records have no fallback, and their users have to test for null.
 */
#include "battle/war/WarHooks.h"

namespace battle {

namespace {

class NoSideAIs final : public IWarSideAIs {
public:
    void CreateGlobalAI(bool) override {}
    bool HasGlobalAI(bool) const override { return false; }
    void UpdateGlobalAI(int32_t) override {}
    void ReleaseGlobalAIs() override {}
};

class SilentPresentation final : public IWarPresentation {
public:
    void SetupSideColors(PlayerInfos&, int32_t) override {}
    void Reset() override {}
    void ApplyWarDatas(bool) override {}
    void Update_PerFrame() override {}
    void Clear() override {}
    void PlayBgMusic() override {}
    void StopBgMusic() override {}
};

// No windows: the loading "window" is ready at once, and there is no battle screen.
class NoScreens final : public IWarScreens {
public:
    void OpenLoading(std::string_view, std::function<void()> onReady) override {
        // The callback must still run without a window: WarManager loads its next scene in it, and
        // dropping it would leave the lifecycle waiting.
        if (onReady) onReady();
    }
    void CloseLoading() override {}
    // WarManager accepts null here and skips its calls on the battle screen.
    IWarScreen* CreateWarScreen() override { return nullptr; }
    void ShowWarScreen(IWarScreen*) override {}
    void DestroyWarScreen(IWarScreen*) override {}
    void ShowWarResult() override {}
    void ShowReplayBar() override {}
    void CloseReplayBar() override {}
};

NoSideAIs noSideAIs;
SilentPresentation silentPresentation;
NoScreens noScreens;

IWarSideAIs* sideAIs = &noSideAIs;
IWarPresentation* presentation = &silentPresentation;
IWarScreens* screens = &noScreens;
IWarRecords* records = nullptr;

}  // namespace

// Returns the fallback itself and not the installed slots, so a headless ReplayPlayback::Verify
// reaches no AI even while the game has one installed.
IWarSideAIs& WarHooks::NoSideAIs() {
    return noSideAIs;
}

IWarPresentation& WarHooks::SilentPresentation() {
    return silentPresentation;
}

IWarSideAIs& WarHooks::SideAIs() {
    return *sideAIs;
}
IWarPresentation& WarHooks::Presentation() {
    return *presentation;
}
IWarScreens& WarHooks::Screens() {
    return *screens;
}
IWarRecords* WarHooks::Records() {
    return records;
}

void WarHooks::InstallSideAIs(IWarSideAIs* s) {
    sideAIs = s ? s : &noSideAIs;
}
void WarHooks::InstallPresentation(IWarPresentation* p) {
    presentation = p ? p : &silentPresentation;
}
void WarHooks::InstallScreens(IWarScreens* s) {
    screens = s ? s : &noScreens;
}
void WarHooks::InstallRecords(IWarRecords* r) {
    // Null is stored as it is; WarManager then refuses to match a normal battle, while a watched
    // replay can still be matched.
    records = r;
}

}  // namespace battle
