#pragma once
// Registers the screens' component kinds with the template loader: every window
// ("UIConfirmation", "UILoading", "UIGameLoader", "UIStore", "UIAdvert", "UIWar",
// "UIWarResult"), the message item, the balance and count-up labels, the battle screens' panel,
// buttons and result items, and the main menu's scene controller, window, slot cards and click
// control; after the UI toolkit's own and the core's start-up behaviours (the windows' hints
// hide themselves with them).
// UIManager::Create calls it; repeating it is harmless.
namespace screens {

void RegisterScreenComponents();

}  // namespace screens
