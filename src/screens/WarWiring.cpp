/*
 * Fills the battle's hook slots with the objects of the upper layers, and empties them again on
 * Uninstall. The slots receive plain addresses, so what is installed has to outlive its
 * installation; the side AIs and tutorial steps are therefore function-local statics here. The
 * audio controller gets a function instead of an object and can ask it which scene's music
 * applies.
 */
#include "screens/WarWiring.h"

#include "ai/WarGlobalAIs.h"
#include "ai/WarRecords.h"
#include "battle/hooks/CommandItemHooks.h"
#include "battle/war/WarHooks.h"
#include "battle/war/WarManager.h"
#include "presentation/E2AudioController.h"
#include "presentation/PresentationHooks.h"
#include "presentation/WarPresentation.h"
#include "presentation/WarSceneBuilder.h"
#include "progress/UserWarTutorialSteps.h"
#include "screens/WarScreens.h"
#include "screens/mainmenu/WarSceneSelectController.h"

namespace screens {

namespace {

// Built on first use and kept until the process ends, so the installed address stays valid.
// Uninstall clears the slot but does not reset this object: a second Install hands over the same
// one.
ai::WarGlobalAIs& SideAIs() {
    static ai::WarGlobalAIs sideAIs;
    return sideAIs;
}

progress::UserWarTutorialSteps& TutorialSteps() {
    static progress::UserWarTutorialSteps steps;
    return steps;
}

// The music for what runs: the main menu's while its scene lives, the battle's while a war does.
presentation::E2AudioController::MusicScene RunningMusicScene() {
    using Music = presentation::E2AudioController::MusicScene;
    // The menu is tested first, so its music wins if a menu scene and a war exist together.
    if (WarSceneSelectController::Instance() != nullptr) return Music::MAIN_MENU;
    if (battle::WarManager::Instance() != nullptr) return Music::BATTLE;
    return Music::NONE;
}

}  // namespace

void WarWiring::Install(platform::SceneManager& scene) {
    presentation::PresentationHooks::Install();
    battle::WarHooks::InstallSideAIs(&SideAIs());
    battle::WarHooks::InstallPresentation(&presentation::WarPresentation::Instance());
    battle::WarHooks::InstallScreens(&WarScreens::Instance());
    battle::WarHooks::InstallRecords(&ai::WarRecords::Instance());
    battle::CommandItemHooks::InstallTutorialSteps(&TutorialSteps());
    presentation::WarSceneBuilder::Register(scene);
    presentation::E2AudioController::SetSceneProbe(RunningMusicScene);
}

// Clears the slots in the reverse of the order Install filled them, starting with the music probe,
// which becomes an empty function.
void WarWiring::Uninstall() {
    presentation::E2AudioController::SetSceneProbe({});
    battle::CommandItemHooks::InstallTutorialSteps(nullptr);
    battle::WarHooks::InstallRecords(nullptr);
    battle::WarHooks::InstallScreens(nullptr);
    battle::WarHooks::InstallPresentation(nullptr);
    battle::WarHooks::InstallSideAIs(nullptr);
    presentation::PresentationHooks::Uninstall();
}

}  // namespace screens
