#pragma once
// Where the battle finds its presentation: one installed implementation per hook interface, a
// silent one by default so that headless runs and tests need nothing installed. The presentation
// installs its implementations before a battle loads and removes them (Install...(nullptr))
// before it destroys them; the battle calls through these and never keeps the pointers.
// Main thread only.
#include "battle/hooks/IBattleSounds.h"
#include "battle/hooks/ICommanderOverlays.h"
#include "battle/hooks/IUnitAnimations.h"
#include "battle/hooks/IUnitColors.h"
#include "battle/hooks/IWarParticles.h"

namespace battle {

class BattleHooks {
public:
    static IWarParticles& Particles();
    static IUnitColors& Colors();
    static IBattleSounds& Sounds();
    static IUnitAnimations& Animations();
    static ICommanderOverlays& Overlays();

    // Null puts the silent implementation back.
    static void InstallParticles(IWarParticles* particles);
    static void InstallColors(IUnitColors* colors);
    static void InstallSounds(IBattleSounds* sounds);
    static void InstallAnimations(IUnitAnimations* animations);
    static void InstallOverlays(ICommanderOverlays* overlays);
};

}  // namespace battle
