#pragma once
// What the command items reach outside the simulation: the battle screen, the tutorial marker,
// the shape effect and the user record's tutorial steps. One installed implementation each; the
// defaults are silent (no screen, no marker, no effect) and report every tutorial step finished,
// so headless runs and tests need nothing installed. Owners install theirs before a battle loads
// and remove them (Install...(nullptr)) before destroying them; the items never keep the
// pointers. Main thread only.
#include "battle/hooks/IFormParticles.h"
#include "battle/hooks/ITutorialMarkers.h"
#include "battle/hooks/IWarScreen.h"
#include "battle/hooks/IWarTutorialSteps.h"

namespace battle {

class CommandItemHooks {
public:
    // Null while no battle screen exists.
    static IWarScreen* Screen();
    static ITutorialMarkers& TutorialMarkers();
    static IFormParticles& FormParticles();
    static IWarTutorialSteps& TutorialSteps();

    static void InstallScreen(IWarScreen* screen);
    // Null puts the silent implementation back.
    static void InstallTutorialMarkers(ITutorialMarkers* markers);
    static void InstallFormParticles(IFormParticles* particles);
    static void InstallTutorialSteps(IWarTutorialSteps* steps);
};

}  // namespace battle
