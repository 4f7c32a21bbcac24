/*
 * Turns a state value into its name by searching a constant table, giving an empty view when no
 * entry matches. Error texts built in the state machine rely on that empty result to fall back to
 * the bare number.
 */
#include "core/FSMState.h"

#include <array>
#include <utility>

namespace core {
namespace {

// Kept by hand beside the enum: a state added there needs an entry here, or its name comes back
// empty. The enum's values have gaps, such as 3 to 101 and 506 to 599, so an array indexed by
// value would be mostly unused slots.
constexpr std::array kNames = {
    std::pair{FSMState::NORMAL, std::string_view("NORMAL")},
    std::pair{FSMState::UI_WND_READY, std::string_view("UI_WND_READY")},
    std::pair{FSMState::UI_WND_DISPLAY, std::string_view("UI_WND_DISPLAY")},
    std::pair{FSMState::UI_WND_HIDE, std::string_view("UI_WND_HIDE")},
    std::pair{FSMState::MATCHING_OPPONENT, std::string_view("MATCHING_OPPONENT")},
    std::pair{FSMState::WAR_LOAD_LEVEL, std::string_view("WAR_LOAD_LEVEL")},
    std::pair{FSMState::WAR_READY, std::string_view("WAR_READY")},
    std::pair{FSMState::WAR_PLAY, std::string_view("WAR_PLAY")},
    std::pair{FSMState::WAR_GOING_TO_END, std::string_view("WAR_GOING_TO_END")},
    std::pair{FSMState::WAR_RESULT, std::string_view("WAR_RESULT")},
    std::pair{FSMState::WAR_END, std::string_view("WAR_END")},
    std::pair{FSMState::WAR_WAIT_TO_START, std::string_view("WAR_WAIT_TO_START")},
    std::pair{FSMState::BULLET_FLYING, std::string_view("BULLET_FLYING")},
    std::pair{FSMState::BULLET_END, std::string_view("BULLET_END")},
    std::pair{FSMState::ITEM_READY, std::string_view("ITEM_READY")},
    std::pair{FSMState::ITEM_DEPLOYED, std::string_view("ITEM_DEPLOYED")},
    std::pair{FSMState::ITEM_END, std::string_view("ITEM_END")},
    std::pair{FSMState::UNIT_ANIMS_IDLE, std::string_view("UNIT_ANIMS_IDLE")},
    std::pair{FSMState::UNIT_ANIMS_RUN, std::string_view("UNIT_ANIMS_RUN")},
    std::pair{FSMState::UNIT_ANIMS_ATTACK, std::string_view("UNIT_ANIMS_ATTACK")},
    std::pair{FSMState::FOR_AI_MASSING, std::string_view("FOR_AI_MASSING")},
    std::pair{FSMState::FOR_AI_CLOSING, std::string_view("FOR_AI_CLOSING")},
    std::pair{FSMState::FOR_AI_FIGHT_TOUCH, std::string_view("FOR_AI_FIGHT_TOUCH")},
    std::pair{FSMState::FOR_AI_FIGHT_MELEE, std::string_view("FOR_AI_FIGHT_MELEE")},
    std::pair{FSMState::FOR_AI_FIGHT_INTENSIVE, std::string_view("FOR_AI_FIGHT_INTENSIVE")},
    std::pair{FSMState::FOR_AI_FIGHT_AWAY, std::string_view("FOR_AI_FIGHT_AWAY")},
    std::pair{FSMState::FOR_AI_HOLD_OR_DEF, std::string_view("FOR_AI_HOLD_OR_DEF")},
    std::pair{FSMState::FOR_AI_END, std::string_view("FOR_AI_END")},
};

}  // namespace

// Compares entries in order: 106 matches the tenth and gives "WAR_RESULT", while 4 matches none.
// The view points into a string literal, so it stays valid for the whole run.
std::string_view FSMStateName(FSMState state) {
    for (const auto& [value, name] : kNames)
        if (value == state) return name;
    return {};
}

}  // namespace core
