#pragma once
// The game's three scenes by name. The start-up scene (the launcher and the frame-rate meter) is
// registered here with the engine's scene manager; the battle scene "War" is registered by the
// war's wiring, and the main menu "WarSceneSelect" is the scene file of that name among the
// content's scenes. Main thread only; register before loading the start-up scene.
#include <string_view>

namespace platform {
class SceneManager;
}

namespace app {

class GameScenes {
public:
    static constexpr std::string_view START_SCENE = "GameStart";
    static constexpr std::string_view MAIN_MENU_SCENE = "WarSceneSelect";
    static constexpr std::string_view WAR_SCENE = "War";

    static void Register(platform::SceneManager& scene);
};

}  // namespace app
