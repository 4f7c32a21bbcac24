#pragma once
// The game-layer sandbox (`./game sandbox`): the engine sandbox's scene (thousands of sprites,
// depth-sorted translucent ones, a perspective view drawn into a render target) under the
// game's own UI: the window manager with a dialog, floating messages in three languages, the
// store and the advert window, a progress bar, a slider, a text field, a tap sound, and gold
// and gem counters on the real records, stored in a data folder of its own unless one is
// given. A short demonstration opens a window (shortly after the start in a window, just
// before the end headless, so that the last frame shows it); headless runs can write the last
// frame as a PNG.
// Run once from main() on the engine main() made.
#include <string>

#include "platform/runtime/Engine.h"
#include "platform/sandbox/Sandbox.h"

namespace screens {

struct GameSandboxOptions {
    platform::SandboxOptions run;
    // What the demonstration opens: "dialog" (with messages in three languages), "store",
    // "advert", "loading", "loader" (the start-up window) or "none".
    std::string show = "dialog";
};

class GameSandbox {
public:
    static constexpr const char* SCENE_NAME = "GameSandbox";
    // Frames before the end of a headless run at which the demonstration opens its dialog and
    // shows its messages, so that the last frame has both on screen.
    static constexpr int64_t DEMO_FRAMES_BEFORE_END = 45;

    // Returns the process exit status.
    static int Run(platform::Engine& engine, const GameSandboxOptions& options);
    // Throws std::invalid_argument for an unknown name.
    static void CheckShow(const std::string& show);
};

}  // namespace screens
