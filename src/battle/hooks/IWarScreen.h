#pragma once
// The battle screen as the battle sees it: its clock and progress refreshed in the last step of
// every tick, the formation panel opened and closed with the selection, and the formation-panel
// hint of the war tutorial (the war lifecycle makes, shows and destroys it through IWarScreens).
// Implemented by the battle window while it exists; the battle asks CommandItemHooks::Screen()
// each time and does nothing when no battle screen is up.
namespace battle {

class PlayerItem_Formation;

class IWarScreen {
public:
    virtual ~IWarScreen() = default;
    virtual void ShowFormTutorial() = 0;
    // Nothing when the hint is not shown.
    virtual void HideFormTutorial() = 0;
    // Clock and war progress, read from the tick engine and the judge.
    virtual void UpdateWarInfos() = 0;
    // The selected command item's panel; null hides it.
    virtual void ShowFormPanel(PlayerItem_Formation* item) = 0;
    virtual void HideFormPanel() = 0;
};

}  // namespace battle
