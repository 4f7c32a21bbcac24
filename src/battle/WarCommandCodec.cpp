/*
 * Translates between typed commands and the flat key/value tables they travel in. Encode picks an
 * Encoder overload by the variant's active type, and Decode reads the action type back and then
 * asks for the keys of that type. The two directions must change together, because a key written
 * by one is looked up by name in the other.
 */
#include "battle/WarCommandCodec.h"

#include "battle/GameStrings.h"

namespace battle {
namespace {

constexpr int32_t Type(PlayerItemCtrlActionType type) {
    return static_cast<int32_t>(type);
}

// One overload per alternative of WarCommand: std::visit in Encode does not compile if a new
// command type has none.
struct Encoder {
    Notification operator()(const ChangeFormationCommand& c) const {
        return {{GameStrings::ITEM_KEY_ITEM_ID, c.itemId},
                {GameStrings::ITEM_KEY_ACTION_TYPE, Type(PlayerItemCtrlActionType::CHANGE_FORMATION)},
                {GameStrings::ITEM_KEY_INDEX, c.formationIndex}};
    }
    Notification operator()(const MoveCommand& c) const {
        return {{GameStrings::ITEM_KEY_ITEM_ID, c.itemId},
                {GameStrings::ITEM_KEY_ACTION_TYPE, Type(PlayerItemCtrlActionType::MOVE)},
                {GameStrings::ITEM_KEY_ROW, c.target.Row},
                {GameStrings::ITEM_KEY_COL, c.target.Col}};
    }
    Notification operator()(const AttackCommand& c) const {
        return {{GameStrings::ITEM_KEY_ITEM_ID, c.itemId},
                {GameStrings::ITEM_KEY_ACTION_TYPE, Type(PlayerItemCtrlActionType::ATK)},
                {GameStrings::ITEM_KEY_ENEMY, c.enemyItemId}};
    }
};

}  // namespace

Notification WarCommandCodec::Encode(const WarCommand& command) {
    return std::visit(Encoder{}, command);
}

std::optional<WarCommand> WarCommandCodec::Decode(const Notification& infos) {
    const auto itemId = infos.TryGet(GameStrings::ITEM_KEY_ITEM_ID);
    const auto type = infos.TryGet(GameStrings::ITEM_KEY_ACTION_TYPE);
    // Both keys are needed whatever the type, so their absence is settled before the switch.
    if (!itemId || !type) return std::nullopt;
    // The enum has a fixed underlying type, so casting any number is well defined; an unknown one
    // such as 7 matches no case and reaches the final nullopt.
    switch (static_cast<PlayerItemCtrlActionType>(*type)) {
        case PlayerItemCtrlActionType::CHANGE_FORMATION:
            if (const auto index = infos.TryGet(GameStrings::ITEM_KEY_INDEX))
                return ChangeFormationCommand{*itemId, *index};
            return std::nullopt;
        case PlayerItemCtrlActionType::MOVE: {
            const auto row = infos.TryGet(GameStrings::ITEM_KEY_ROW);
            const auto col = infos.TryGet(GameStrings::ITEM_KEY_COL);
            // The cell is passed on as read, without a check against the grid.
            if (row && col) return MoveCommand{*itemId, core::WarPos(*row, *col)};
            return std::nullopt;
        }
        case PlayerItemCtrlActionType::ATK:
            if (const auto enemy = infos.TryGet(GameStrings::ITEM_KEY_ENEMY))
                return AttackCommand{*itemId, *enemy};
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace battle
