#pragma once
// The battle scene "War" made in code: the battle camera with its CameraCtrls, the battlefield
// ground, the field overlay shown while a formation is selected (WarFieldObj), the battlefield's
// ear for gestures no widget takes (FallbackEventCtrl) and the war lifecycle (WarManager), whose
// scene fields it sets. Registered once at start-up; main thread only.
namespace platform {
class SceneManager;
}

namespace presentation {

class WarSceneBuilder {
public:
    // The scene's objects by name.
    static constexpr const char* CAMERA_NAME = "WarCamera";
    static constexpr const char* GROUND_NAME = "WarGround";
    static constexpr const char* FIELD_OBJ_NAME = "WarFieldObj";
    static constexpr const char* FALLBACK_NAME = "FallbackEventCtrl";
    static constexpr const char* WAR_MANAGER_NAME = "WarManager";

    // Registers the scene under WarManager::SCENE_NAME; a second call replaces the builder.
    static void Register(platform::SceneManager& scene);
    // The scene's objects into the current scene (what loading "War" runs).
    static void Build(platform::SceneManager& scene);
};

}  // namespace presentation
