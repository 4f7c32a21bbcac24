/*
 * Keeps a tutorial marker standing on a formation and creates such markers from a template. The
 * single WarTutorialMarkers instance instantiates the template and hands back its control as an
 * ITutorialMarker. From LockTarget on, Update moves that marker each frame to the cell the
 * formation reports, until Destroy.
 */
#include "screens/war/WarTutorialPrefCtrl.h"

#include "battle/Formation.h"
#include "battle/WarScene.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace screens {

void WarTutorialPrefCtrl::LockTarget(const battle::Formation* targetForm) {
    lockingForm = targetForm;
}

void WarTutorialPrefCtrl::Destroy() {
    // Cleared first: the object lasts until the end of the frame, and an Update still due would
    // otherwise move it once more.
    lockingForm = nullptr;
    Scene().Destroy(Object());
}

void WarTutorialPrefCtrl::Update() {
    const battle::WarScene* scene = battle::WarScene::Current();
    // Unlocked, or without a current war scene, the marker stays where it is.
    if (lockingForm == nullptr || scene == nullptr) return;
    const core::WarPos cell = lockingForm->CurPos();
    const float depth = GetTransform().Position().z;
    GetTransform().SetPosition(scene->ConvertScenePosToWorldPos(cell.Row, cell.Col, depth));
}

WarTutorialMarkers& WarTutorialMarkers::Instance() {
    static WarTutorialMarkers instance;
    return instance;
}

battle::ITutorialMarker* WarTutorialMarkers::CreateTutorialMarker(std::string_view templatePath,
                                                                  const platform::Vec3& worldPos,
                                                                  const platform::Quat& rotation) {
    auto prefab = platform::Resources::Instance().LoadTemplate(templatePath);
    if (!prefab) {
        platform::Log(platform::LogCategory::Ui, "{}: no tutorial marker template", templatePath);
        return nullptr;
    }
    platform::SceneObject& marker =
        platform::Engine::Instance().Scene().Instantiate(*prefab, nullptr, worldPos, rotation);
    auto* ctrl = marker.GetComponent<WarTutorialPrefCtrl>();
    if (ctrl == nullptr) {
        platform::Log(platform::LogCategory::Ui, "{}: the marker template has no WarTutorialPrefCtrl",
                      templatePath);
        // The component can only be looked up on an instantiated copy, so a copy without it has to
        // be removed again here.
        platform::Engine::Instance().Scene().Destroy(marker);
    }
    return ctrl;
}

}  // namespace screens
