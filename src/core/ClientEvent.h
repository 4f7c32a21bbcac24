#pragma once
// The kinds of events on the client event bus. The values are fixed: the ones no part of this
// game fires belong to a networked match layer and keep their numbers for it.
#include <cstdint>

namespace core {

enum class ClientEvent : int32_t {
    CE_MATCH_LIST_UPDATED = 0,
    CE_SPECIAL_ONLINE_PLAYER_STATUS_UPDATED = 1,
    CE_CLIENT_CONNECTED = 2,
    CE_CLIENT_DISCONNECTED = 3,
    CE_CONNECTED_TO_SERVER = 4,
    CE_DISCONNECTED_FROM_SERVER = 5,
    CE_DETECTED_A_CHEATING_ACTION = 6,
    CE_MATCH_START = 7,
    CE_MY_DRAVELS_CHANGED = 8,
    CE_MY_DRAVELS_READY = 9,
    CE_WAR_LOADED = 10,
    CE_LOCAL_TICK_INFOS_UPDATE = 11,
    CE_SERVER_TICK_INFOS_UPDATE = 12,
    CE_FORM_ITEM_SELECTED = 13,
    CE_FORM_ITEM_UNSELECTED = 14,
    CE_FORMATION_INDEX_CHOSEN = 15,
    CE_FORMATION_DISMISSED = 16,
    CE_PLAYER_SELECT_CMD_FOR_SLOT = 17,
    CE_PLAYER_NAME_CHANGED = 18,
    CE_BGM_MUTE_CHANGED = 19,
    CE_SOUND_MUTE_CHANGED = 20,
    CE_DRAVEL_INFOS_CHANGED = 21,
    CE_FORMATION_INFOS_CHANGED = 22,
    CE_GOLDS_INFOS_CHANGED = 23,
    CE_GEMS_INFOS_CHANGED = 24,
    CE_SELECTED_INITIAL_FORM = 25,
};

inline constexpr int32_t CLIENT_EVENT_COUNT = 26;

}  // namespace core
