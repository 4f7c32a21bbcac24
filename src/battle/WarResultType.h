#pragma once
// A war's outcome by side, and the same outcome as the local player sees it. The values are
// fixed: the progress record stores and compares the player's view as plain numbers.
#include <cstdint>

namespace battle {

enum class WarResultType : int32_t {
    NONE = 0,
    PLAYER_WIN = 1,
    OPPONENT_WIN = 2,
    DRAW = 3,
};

enum class PlayerWarResultType : int32_t {
    NONE = 0,
    WIN = 1,
    LOSE = 2,
    DRAW = 3,
};

// "PLAYER_WIN", "OPPONENT_WIN", "DRAW" or "NONE", as replays and batch summaries print it.
constexpr const char* WarResultTypeName(WarResultType result) {
    switch (result) {
        case WarResultType::PLAYER_WIN:
            return "PLAYER_WIN";
        case WarResultType::OPPONENT_WIN:
            return "OPPONENT_WIN";
        case WarResultType::DRAW:
            return "DRAW";
        case WarResultType::NONE:
            break;
    }
    return "NONE";
}

}  // namespace battle
