/*
 * Drives the war windows through the window manager while the battle holds plain IWarScreen
 * pointers. A battle screen is created hidden from the stack, shown by a second call and destroyed
 * by a third; the same object is an IWarScreen to the battle and a UIBehaviour to the manager, so
 * casts join the two sides. Nothing is cached here: the window methods ask for the manager afresh
 * and do nothing without one.
 */
#include "screens/WarScreens.h"

#include <string>

#include "battle/hooks/IWarScreen.h"
#include "battle/war/WarManager.h"
#include "platform/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "screens/LoadingController.h"
#include "screens/UIBehaviour.h"
#include "screens/UIManager.h"
#include "screens/war/UIReplay.h"
#include "screens/war/UIWarResult.h"

namespace screens {

namespace {

// A cross-cast between two interfaces of one object. It gives null for a null screen or for one
// that is not a window, and the callers test for that.
UIBehaviour* AsWindow(battle::IWarScreen* screen) {
    return dynamic_cast<UIBehaviour*>(screen);
}

// Through the stack when it is on it (the window below then shows), else directly: a battle
// screen made but never shown is on no stack.
void DestroyAnyWindow(UIManager& manager, UIBehaviour& wnd) {
    for (UIBehaviour* listed : manager.WindowList())
        if (listed == &wnd) {
            // The return follows at once because destroying the window may change the list being
            // walked.
            manager.DestroyWindow(&wnd);
            return;
        }
    wnd.Object().Scene().Destroy(wnd.Object());
}

}  // namespace

WarScreens& WarScreens::Instance() {
    static WarScreens instance;
    return instance;
}

void WarScreens::OpenLoading(std::string_view desc, std::function<void()> onReady) {
    LoadingController::Play(desc, std::move(onReady));
}

void WarScreens::CloseLoading() {
    if (LoadingController::IsActiving()) LoadingController::Revert();
}

battle::IWarScreen* WarScreens::CreateWarScreen() {
    UIManager* manager = UIManager::Instance();
    if (manager == nullptr) return nullptr;
    UIBehaviour* wnd = manager->CreateWindow(WAR_WND_NAME);
    if (wnd == nullptr) return nullptr;
    auto* screen = dynamic_cast<battle::IWarScreen*>(wnd);
    // A window of the wrong kind is destroyed here, since the caller gets null and could not clean
    // it up.
    if (screen == nullptr) {
        platform::Log(platform::LogCategory::Ui, "The window \"{}\" is not a battle screen", WAR_WND_NAME);
        DestroyAnyWindow(*manager, *wnd);
    }
    return screen;
}

void WarScreens::ShowWarScreen(battle::IWarScreen* screen) {
    if (UIManager* manager = UIManager::Instance(); manager != nullptr && AsWindow(screen) != nullptr)
        manager->ShowWindow(AsWindow(screen));
}

void WarScreens::DestroyWarScreen(battle::IWarScreen* screen) {
    if (UIManager* manager = UIManager::Instance(); manager != nullptr && AsWindow(screen) != nullptr)
        DestroyAnyWindow(*manager, *AsWindow(screen));
}

void WarScreens::ShowReplayBar() {
    if (UIManager* manager = UIManager::Instance()) manager->CreateAndShowTopping(UIReplay::WND_NAME);
}

void WarScreens::CloseReplayBar() {
    UIManager* manager = UIManager::Instance();
    if (manager == nullptr) return;
    // Walks from the last index down, so a removal moves only entries already visited: with bars
    // at 0 and 2, taking out 2 leaves 0 in place.
    for (int32_t i = manager->ToppingList().size - 1; i >= 0; --i)
        if (auto* bar = dynamic_cast<UIReplay*>(manager->ToppingList()[i])) manager->DestroyTopping(bar);
}

void WarScreens::ShowWarResult() {
    UIManager* manager = UIManager::Instance();
    const battle::WarManager* war = battle::WarManager::Instance();
    if (manager == nullptr || war == nullptr) return;
    auto* wnd = dynamic_cast<UIWarResult*>(manager->CreateWindow(WAR_RESULT_WND_NAME));
    if (wnd == nullptr) return;
    // The result goes in before the window is shown, so it has its data when it comes up.
    wnd->SetWarResult(war->PlayerWarResult(), battle::WarManager::CUR_WAR_BATTLE_TYPE);
    manager->ShowWindow(wnd);
}

}  // namespace screens
