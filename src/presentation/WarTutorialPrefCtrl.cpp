/*
 * Turns the locked formation's cell into a world position through the current WarScene, and leaves
 * the marker where it is while either is absent.
 */
#include "presentation/WarTutorialPrefCtrl.h"

#include "battle/Formation.h"
#include "battle/WarScene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace presentation {

void WarTutorialPrefCtrl::Destroy() {
    // The lock is dropped first, so an Update that might still run returns early.
    lockingForm = nullptr;
    Object().Scene().Destroy(Object());
}

void WarTutorialPrefCtrl::Update() {
    const battle::WarScene* scene = battle::WarScene::Current();
    if (lockingForm == nullptr || scene == nullptr) return;
    platform::Transform& transform = Object().GetTransform();
    const core::WarPos cell = lockingForm->CurPos();
    transform.SetPosition(scene->ConvertScenePosToWorldPos(cell.Row, cell.Col, transform.Position().z));
}

}  // namespace presentation
