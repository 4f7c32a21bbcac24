#pragma once
// Connects the war lifecycle to the layers above the battle, once at start-up: the side AIs,
// the presentation's battle managers and hooks, the windows, the records and the user's tutorial
// steps go into their battle hook slots, the battle scene "War" is registered and the music
// follows the running scene (main menu or battle). Called by the application before the launch
// (and by the tests that play the real lifecycle); Uninstall puts the silent defaults back.
// Main thread only.
namespace platform {
class SceneManager;
}

namespace screens {

class WarWiring {
public:
    static void Install(platform::SceneManager& scene);
    static void Uninstall();
};

}  // namespace screens
