/*
 * Keeps at most one loading screen, with uiLoading as both the pointer to it and the busy flag.
 * Play and Revert form a pair around the input switch: what Play turns off, Revert turns on again.
 */
#include "screens/LoadingController.h"

#include "platform/ui/UIEventSystem.h"
#include "screens/UILoading.h"
#include "screens/UIManager.h"

namespace screens {

UILoading* LoadingController::uiLoading = nullptr;

void LoadingController::Play(std::string_view desc, LoadingCallback callback) {
    if (uiLoading != nullptr) return;
    UIManager* manager = UIManager::Instance();
    if (manager == nullptr) return;
    platform::UIEventSystem::Instance().SetIgnoreAllInput(true);
    auto* wnd = dynamic_cast<UILoading*>(manager->CreateWindow(UILoading::WND_NAME));
    if (wnd == nullptr) {
        // Without a loading screen nothing would ever give input back.
        platform::UIEventSystem::Instance().SetIgnoreAllInput(false);
        return;
    }
    uiLoading = wnd;
    wnd->SetLoading(desc, std::move(callback));
    manager->ShowTopping(wnd);
}

void LoadingController::Revert() {
    if (uiLoading == nullptr) return;
    platform::UIEventSystem::Instance().SetIgnoreAllInput(false);
    UILoading* wnd = uiLoading;
    // Cleared before the topping is destroyed, so that IsActiving and Current no longer report a
    // window that is going away.
    uiLoading = nullptr;
    if (UIManager* manager = UIManager::Instance()) manager->DestroyTopping(wnd);
}

}  // namespace screens
