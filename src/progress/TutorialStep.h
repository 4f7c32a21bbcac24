#pragma once
// The tutorial steps: indexes into the user record's tutorial counters (0 = not done).
#include <cstdint>

namespace progress {

enum class TutorialStep : int32_t {
    WAR_SELECT_CMD = 0,
    WAR_CMD_FORMATION = 1,
    WAR_CMD_MOVEMENT = 2,
    CMD_CHANGE = 3,
    CMD_DETAILS = 4,
    CMD_UPGRADE = 5,
    CMD_INIT_FORMATION = 6,
    ENTER_BATTLE = 7,
    WAR_TARGET = 8,
    WAR_TUTORIAL = 9,
    WAR_CMD_ATK = 10,
    MAX_VALUE = 11,
};

}  // namespace progress
