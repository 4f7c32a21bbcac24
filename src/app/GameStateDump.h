#pragma once
// What a scripted or recorded run reports of the game at one frame, as JSON: the frame, the
// scene, the window and topping stacks (top last), the launcher's step while it runs, the
// battle's tick while one is loaded, and the records' gold, gems, trophies, army slots and
// tutorial steps. Also the short name of what the screen shows: the top topping, else the top
// window, else the scene. The war part (state, battle type, result, tick, and each formation's
// command item id, side, shape and cell) while a war lifecycle exists. "shown" lists what the top
// window shows: each of its objects active on screen by its path under the window, with a
// label's text, a gradient when on and a widget's alpha below 1. Reads only; main thread.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "battle/WarResultType.h"

namespace platform {
class Engine;
}

namespace app {

class GameStateDump {
public:
    static nlohmann::json Take(platform::Engine& engine);
    static std::string ScreenName(platform::Engine& engine);
    // The name of the window on top of either stack, "" when both are empty.
    static std::string TopWindowName();
    static std::string PlayerResultName(battle::PlayerWarResultType result);
};

}  // namespace app
