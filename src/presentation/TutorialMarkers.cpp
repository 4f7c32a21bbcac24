/*
 * Instantiates a marker template without a parent and returns the controller found on the
 * instance. Three things end in null: no engine, no template, or no controller component. Only the
 * last two are logged.
 */
#include "presentation/TutorialMarkers.h"

#include <memory>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "presentation/WarTutorialPrefCtrl.h"

namespace presentation {

TutorialMarkers& TutorialMarkers::Instance() {
    static TutorialMarkers instance;
    return instance;
}

battle::ITutorialMarker* TutorialMarkers::CreateTutorialMarker(std::string_view templatePath,
                                                               const platform::Vec3& worldPos,
                                                               const platform::Quat& rotation) {
    // The scene below is reached through Engine::Instance(), so this test has to come first.
    if (!platform::Engine::Exists()) return nullptr;
    const std::shared_ptr<const platform::ObjectTemplate> prefab =
        platform::Resources::Instance().LoadTemplate(templatePath);
    if (!prefab) {
        platform::Log(platform::LogCategory::Battle, "No tutorial marker template \"{}\"", templatePath);
        return nullptr;
    }
    platform::SceneManager& scene = platform::Engine::Instance().Scene();
    platform::SceneObject& marker = scene.Instantiate(*prefab, nullptr, worldPos, rotation);
    auto* ctrl = marker.GetComponent<WarTutorialPrefCtrl>();
    // The instance already stands in the scene by now, so it is destroyed rather than left without
    // a handle; ctrl stays null and is what the caller gets.
    if (ctrl == nullptr) {
        platform::Log(platform::LogCategory::Battle, "The template \"{}\" has no {}", templatePath,
                      WarTutorialPrefCtrl::COMPONENT_TYPE);
        scene.Destroy(marker);
    }
    return ctrl;
}

}  // namespace presentation
