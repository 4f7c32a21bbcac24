#pragma once
// The commands a side gives its command items, as types: the player's taps, the group AI and the
// side AI build them, the tick applies them. On their way to the tick (and in a recording or a
// network feed) they travel as notification tables; WarCommandCodec converts. Plain values.
#include <cstdint>
#include <variant>

#include "core/grid/WarPos.h"

namespace battle {

// The command types a notification's action type carries.
enum class PlayerItemCtrlActionType : int32_t {
    CHANGE_FORMATION = 0,
    MOVE = 1,
    ATK = 2,
};

// The item's formation takes shape `formationIndex` (0..7; another index changes nothing).
struct ChangeFormationCommand {
    int32_t itemId = 0;
    int32_t formationIndex = 0;
    friend bool operator==(const ChangeFormationCommand&, const ChangeFormationCommand&) = default;
};

// The item's formation moves to the cell.
struct MoveCommand {
    int32_t itemId = 0;
    core::WarPos target;
    friend bool operator==(const MoveCommand&, const MoveCommand&) = default;
};

// The item's formation attacks the formation of the enemy item `enemyItemId`.
struct AttackCommand {
    int32_t itemId = 0;
    int32_t enemyItemId = 0;
    friend bool operator==(const AttackCommand&, const AttackCommand&) = default;
};

using WarCommand = std::variant<ChangeFormationCommand, MoveCommand, AttackCommand>;

// The item a command is for.
inline int32_t CommandItemId(const WarCommand& command) {
    return std::visit([](const auto& c) { return c.itemId; }, command);
}

}  // namespace battle
