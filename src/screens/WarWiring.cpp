#include "screens/WarWiring.h"

#include "ai/WarGlobalAIs.h"
#include "ai/WarRecords.h"
#include "battle/hooks/CommandItemHooks.h"
#include "battle/war/WarHooks.h"
#include "presentation/PresentationHooks.h"
#include "presentation/WarPresentation.h"
#include "presentation/WarSceneBuilder.h"
#include "progress/UserWarTutorialSteps.h"
#include "screens/WarScreens.h"
#include "screens/war/WarTutorialPrefCtrl.h"

namespace screens {

namespace {

ai::WarGlobalAIs& SideAIs() {
    static ai::WarGlobalAIs sideAIs;
    return sideAIs;
}

progress::UserWarTutorialSteps& TutorialSteps() {
    static progress::UserWarTutorialSteps steps;
    return steps;
}

}  // namespace

void WarWiring::Install(platform::SceneManager& scene) {
    presentation::PresentationHooks::Install();
    battle::WarHooks::InstallSideAIs(&SideAIs());
    battle::WarHooks::InstallPresentation(&presentation::WarPresentation::Instance());
    battle::WarHooks::InstallScreens(&WarScreens::Instance());
    battle::WarHooks::InstallRecords(&ai::WarRecords::Instance());
    battle::CommandItemHooks::InstallTutorialSteps(&TutorialSteps());
    battle::CommandItemHooks::InstallTutorialMarkers(&WarTutorialMarkers::Instance());
    presentation::WarSceneBuilder::Register(scene);
}

void WarWiring::Uninstall() {
    battle::CommandItemHooks::InstallTutorialMarkers(nullptr);
    battle::CommandItemHooks::InstallTutorialSteps(nullptr);
    battle::WarHooks::InstallRecords(nullptr);
    battle::WarHooks::InstallScreens(nullptr);
    battle::WarHooks::InstallPresentation(nullptr);
    battle::WarHooks::InstallSideAIs(nullptr);
    presentation::PresentationHooks::Uninstall();
}

}  // namespace screens
