#pragma once
// Every state of every state machine in the game, grouped by machine in ranges of values.
// The values are fixed; FSMStateName serves error messages and logs.
#include <cstdint>
#include <string_view>

namespace core {

enum class FSMState : int32_t {
    NORMAL = 0,
    UI_WND_READY = 1,
    UI_WND_DISPLAY = 2,
    UI_WND_HIDE = 3,
    MATCHING_OPPONENT = 101,
    WAR_LOAD_LEVEL = 102,
    WAR_READY = 103,
    WAR_PLAY = 104,
    WAR_GOING_TO_END = 105,
    WAR_RESULT = 106,
    WAR_END = 107,
    WAR_WAIT_TO_START = 108,
    BULLET_FLYING = 201,
    BULLET_END = 202,
    ITEM_READY = 301,
    ITEM_DEPLOYED = 302,
    ITEM_END = 303,
    UNIT_ANIMS_IDLE = 401,
    UNIT_ANIMS_RUN = 402,
    UNIT_ANIMS_ATTACK = 403,
    FOR_AI_MASSING = 500,
    FOR_AI_CLOSING = 501,
    FOR_AI_FIGHT_TOUCH = 502,
    FOR_AI_FIGHT_MELEE = 503,
    FOR_AI_FIGHT_INTENSIVE = 504,
    FOR_AI_FIGHT_AWAY = 505,
    FOR_AI_HOLD_OR_DEF = 506,
    FOR_AI_END = 599,
};

// The state's name, or an empty view for a value that is not a state.
std::string_view FSMStateName(FSMState state);

}  // namespace core
