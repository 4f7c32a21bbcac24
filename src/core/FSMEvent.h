#pragma once
// Every event that a state machine of the game can be sent. The values are fixed.
#include <cstdint>
#include <string_view>

namespace core {

enum class FSMEvent : int32_t {
    UI_WND_SHOW = 0,
    UI_WND_HIDE = 1,
    WAR_LOAD = 2,
    WAR_READY = 3,
    WAR_START = 4,
    WAR_GOING_TO_END = 5,
    WAR_SHOW_RESULT = 6,
    WAR_END = 7,
    WAR_WAIT_TO_START = 8,
    BULLET_RESET = 9,
    BULLET_END = 10,
    ITEM_DEPLOY = 11,
    ITEM_END = 12,
    UNIT_ANIMS_START_IDLE = 13,
    UNIT_ANIMS_START_RUN = 14,
    UNIT_ANIMS_START_ATTACK = 15,
    FOR_AI_CLOSE = 16,
    FOR_AI_FIGHT_TOUCH = 17,
    FOR_AI_FIGHT_MELEE = 18,
    FOR_AI_FIGHT_INTENSIVE = 19,
    FOR_AI_FIGHT_AWAY = 20,
    FOR_AI_HOLD_OR_DEF = 21,
    FOR_AI_END = 22,
};

}  // namespace core
