#pragma once
// Registers the screens' component kinds with the template loader: every window
// ("UIConfirmation", "UILoading", "UIGameLoader", "UIStore", "UIAdvert"), the message item
// ("MsgItemCtrl"), the balance label ("CurrencyLblCtrl") and the main menu's scene controller,
// window, slot cards and click control, after the UI toolkit's own.
// UIManager::Create calls it; repeating it is harmless.
namespace screens {

void RegisterScreenComponents();

}  // namespace screens
