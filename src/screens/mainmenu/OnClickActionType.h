/*
 * Lists the click actions and pairs each with its text name, then hooks the pairs into the generic
 * enum lookup of the data namespace through kEnumEntries. A new action therefore needs two edits
 * here: an enumerator with its own number and a matching row in the name table.
 */
#pragma once
// What a generic click control does when tapped (E2OnClickActionCtrl). Values are stored in
// window templates by name or number, so neither may change.
#include <cstdint>
#include <span>

#include "data/EnumNames.h"

namespace screens {

// The numbers are written out so that inserting or reordering enumerators cannot shift stored
// values. They run from 0 to 22 without a gap, so the next new action takes 23.
enum class OnClickActionType : int32_t {
    NONE = 0,
    OPEN_SETTINGS_WND = 1,
    OPEN_STORE_WND = 2,
    OPEN_CMD_DETAILS_WND = 3,
    OPEN_CMD_SELECT_WND = 4,
    OPEN_PLAYER_NAME_SETTINGS_WND = 5,
    RECRUIT = 6,
    FIGHT = 7,
    QUIT_WAR = 8,
    GET_TASK_REWARDS = 9,
    CLOSE_ON_TOP_WND = 10,
    TOGGLE_BGM = 11,
    TOGGLE_SOUND = 12,
    PLAY_ADS_AND_GET_GOLDS = 13,
    ZOOM_IN = 14,
    ZOOM_OUT = 15,
    PLAY_ADS_AND_GET_GEMS = 16,
    OPEN_CREDITS_PAGE = 17,
    GOTO_PRIVACY_URL = 18,
    STORE_REVIEW = 19,
    GOTO_FACEBOOK = 20,
    GOTO_YOUTUBE = 21,
    CAMPAIGN_BATTLE = 22,
};

// Holds one row for each enumerator, spelled exactly like it. The compiler does not compare the
// two lists, so an action left out here would build without error but have no name in the table.
inline constexpr data::EnumEntry<OnClickActionType> kOnClickActionTypeNames[] = {
    {"NONE", OnClickActionType::NONE},
    {"OPEN_SETTINGS_WND", OnClickActionType::OPEN_SETTINGS_WND},
    {"OPEN_STORE_WND", OnClickActionType::OPEN_STORE_WND},
    {"OPEN_CMD_DETAILS_WND", OnClickActionType::OPEN_CMD_DETAILS_WND},
    {"OPEN_CMD_SELECT_WND", OnClickActionType::OPEN_CMD_SELECT_WND},
    {"OPEN_PLAYER_NAME_SETTINGS_WND", OnClickActionType::OPEN_PLAYER_NAME_SETTINGS_WND},
    {"RECRUIT", OnClickActionType::RECRUIT},
    {"FIGHT", OnClickActionType::FIGHT},
    {"QUIT_WAR", OnClickActionType::QUIT_WAR},
    {"GET_TASK_REWARDS", OnClickActionType::GET_TASK_REWARDS},
    {"CLOSE_ON_TOP_WND", OnClickActionType::CLOSE_ON_TOP_WND},
    {"TOGGLE_BGM", OnClickActionType::TOGGLE_BGM},
    {"TOGGLE_SOUND", OnClickActionType::TOGGLE_SOUND},
    {"PLAY_ADS_AND_GET_GOLDS", OnClickActionType::PLAY_ADS_AND_GET_GOLDS},
    {"ZOOM_IN", OnClickActionType::ZOOM_IN},
    {"ZOOM_OUT", OnClickActionType::ZOOM_OUT},
    {"PLAY_ADS_AND_GET_GEMS", OnClickActionType::PLAY_ADS_AND_GET_GEMS},
    {"OPEN_CREDITS_PAGE", OnClickActionType::OPEN_CREDITS_PAGE},
    {"GOTO_PRIVACY_URL", OnClickActionType::GOTO_PRIVACY_URL},
    {"STORE_REVIEW", OnClickActionType::STORE_REVIEW},
    {"GOTO_FACEBOOK", OnClickActionType::GOTO_FACEBOOK},
    {"GOTO_YOUTUBE", OnClickActionType::GOTO_YOUTUBE},
    {"CAMPAIGN_BATTLE", OnClickActionType::CAMPAIGN_BATTLE},
};

}  // namespace screens

namespace data {
// The specialisation has to stand in the namespace of the primary template and be visible before
// the first use of kEnumEntries for this enum, so code that looks up these names must include this
// header. The span only views the table above.
template <>
inline constexpr std::span<const EnumEntry<screens::OnClickActionType>>
    kEnumEntries<screens::OnClickActionType> = screens::kOnClickActionTypeNames;
}  // namespace data
