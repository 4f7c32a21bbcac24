#pragma once
// The battle screen as the command items see it: the formation-panel hint of the war tutorial.
// Implemented by the battle window while it exists; the items ask CommandItemHooks::Screen()
// each time and do nothing when no battle screen is up.
namespace battle {

class IWarScreen {
public:
    virtual ~IWarScreen() = default;
    virtual void ShowFormTutorial() = 0;
    // Nothing when the hint is not shown.
    virtual void HideFormTutorial() = 0;
};

}  // namespace battle
