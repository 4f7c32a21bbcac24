/*
 * Holds four replaceable, non-owning slots for the screen, tutorial markers, formation particles
 * and tutorial steps. Three of them fall back to built-in default objects when null is installed
 * and are returned by reference. The screen has no default object, so its accessor returns a
 * pointer instead.
 */
#include "battle/hooks/CommandItemHooks.h"

namespace battle {
namespace {

class SilentTutorialMarkers final : public ITutorialMarkers {
public:
    ITutorialMarker* CreateTutorialMarker(std::string_view, const platform::Vec3&,
                                          const platform::Quat&) override {
        return nullptr;
    }
};

class SilentFormParticles final : public IFormParticles {
public:
    void ShowFormParticle(int32_t, const platform::Vec3&) override {}
};

// A plain battle: nothing left to teach.
class FinishedTutorialSteps final : public IWarTutorialSteps {
public:
    bool IsTutorialFinished(WarTutorialStep) const override { return true; }
    // Nothing is recorded, as every step already reads as finished.
    void FinishTutorial(WarTutorialStep) override {}
};

SilentTutorialMarkers silentMarkers;
SilentFormParticles silentParticles;
FinishedTutorialSteps finishedSteps;

// Stays null until a screen is installed, so callers of Screen() must check for it.
IWarScreen* screen = nullptr;
ITutorialMarkers* markers = &silentMarkers;
IFormParticles* formParticles = &silentParticles;
IWarTutorialSteps* tutorialSteps = &finishedSteps;

}  // namespace

IWarScreen* CommandItemHooks::Screen() {
    return screen;
}
ITutorialMarkers& CommandItemHooks::TutorialMarkers() {
    return *markers;
}
IFormParticles& CommandItemHooks::FormParticles() {
    return *formParticles;
}
IWarTutorialSteps& CommandItemHooks::TutorialSteps() {
    return *tutorialSteps;
}

void CommandItemHooks::InstallScreen(IWarScreen* screen_) {
    // The parameter's trailing underscore keeps it from hiding the namespace variable; with equal
    // names this would assign the parameter to itself.
    screen = screen_;
}
void CommandItemHooks::InstallTutorialMarkers(ITutorialMarkers* m) {
    markers = m ? m : &silentMarkers;
}
void CommandItemHooks::InstallFormParticles(IFormParticles* p) {
    formParticles = p ? p : &silentParticles;
}
void CommandItemHooks::InstallTutorialSteps(IWarTutorialSteps* s) {
    tutorialSteps = s ? s : &finishedSteps;
}

}  // namespace battle
