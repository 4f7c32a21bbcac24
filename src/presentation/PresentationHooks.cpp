/*
 * Fills the battle's hook slots with the addresses of the presentation's shared instances, and
 * empties them again by passing null. Install also registers the component kinds, which Uninstall
 * leaves in place. A hook added to Install therefore needs its null counterpart in Uninstall,
 * while a component kind needs only its guarded registration.
 */
#include "presentation/PresentationHooks.h"

#include "battle/BulletsManager.h"
#include "battle/hooks/BattleHooks.h"
#include "battle/hooks/CommandItemHooks.h"
#include "platform/scene/ComponentTypes.h"
#include "presentation/AttrAnimCtrl.h"
#include "presentation/BulletEffects.h"
#include "presentation/CameraCtrls.h"
#include "presentation/CameraRotate.h"
#include "presentation/ColorManager.h"
#include "presentation/CommanderOverlays.h"
#include "presentation/E2AudioController.h"
#include "presentation/SpinModel.h"
#include "presentation/TapEffectRoot.h"
#include "presentation/TutorialMarkers.h"
#include "presentation/UnitTexAnimManager.h"
#include "presentation/WarParticleManager.h"
#include "presentation/WarTutorialPrefCtrl.h"

namespace presentation {

void PresentationHooks::Install() {
    battle::BattleHooks::InstallParticles(&WarParticleManager::Instance());
    battle::BattleHooks::InstallColors(&ColorManager::Instance());
    battle::BattleHooks::InstallAnimations(&UnitTexAnimManager::Instance());
    battle::BattleHooks::InstallOverlays(&CommanderOverlays::Instance());
    // The same particle manager as in the battle slot above, but in a slot of its own, so it has
    // to be cleared separately as well.
    battle::CommandItemHooks::InstallFormParticles(&WarParticleManager::Instance());
    battle::CommandItemHooks::InstallTutorialMarkers(&TutorialMarkers::Instance());
    battle::BulletsManager::Instance().SetBulletEffects(&BulletEffects::Instance());
    RegisterComponentTypes();
}

// Mirrors Install slot by slot, seven in all. The component kinds stay registered, and a later
// Install passes over them.
void PresentationHooks::Uninstall() {
    battle::BattleHooks::InstallParticles(nullptr);
    battle::BattleHooks::InstallColors(nullptr);
    battle::BattleHooks::InstallAnimations(nullptr);
    battle::BattleHooks::InstallOverlays(nullptr);
    battle::CommandItemHooks::InstallFormParticles(nullptr);
    battle::CommandItemHooks::InstallTutorialMarkers(nullptr);
    battle::BulletsManager::Instance().SetBulletEffects(nullptr);
}

void PresentationHooks::RegisterComponentTypes() {
    auto& types = platform::ComponentTypes::Instance();
    // Each kind is tested on its own, so one that is registered already is kept and the others are
    // still added. This is what lets Install run again after Uninstall.
    if (!types.Has("CameraCtrls")) types.Register<CameraCtrls>("CameraCtrls");
    if (!types.Has("CameraRotate")) types.Register<CameraRotate>("CameraRotate");
    if (!types.Has("AttrAnimCtrl")) types.Register<AttrAnimCtrl>("AttrAnimCtrl");
    if (!types.Has("SpinModel")) types.Register<SpinModel>("SpinModel");
    if (!types.Has("TapEffectRoot")) types.Register<TapEffectRoot>("TapEffectRoot");
    if (!types.Has(WarTutorialPrefCtrl::COMPONENT_TYPE))
        types.Register<WarTutorialPrefCtrl>(WarTutorialPrefCtrl::COMPONENT_TYPE);
    if (!types.Has(E2AudioController::COMPONENT_TYPE))
        types.Register<E2AudioController>(E2AudioController::COMPONENT_TYPE);
}

}  // namespace presentation
