/*
 * Connects the war to the process-wide records: it hands them to a short-lived WarArmies and saves
 * the user record on request.
 */
#include "ai/WarRecords.h"

#include "ai/E2WarCampaignManger.h"
#include "ai/WarArmies.h"
#include "platform/i18n/Localization.h"
#include "progress/GameUser.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"
#include "progress/VersionInfos.h"

namespace ai {

WarRecords& WarRecords::Instance() {
    static WarRecords instance;
    return instance;
}

// The campaign size is passed as a function, so it is looked up when the result record calls it.
WarRecords::WarRecords()
    : resultRecord([] { return E2WarCampaignManger::Instance().TotalCampaignsCount(); }) {}

void WarRecords::CreateWarPlayers(battle::PlayerManager& players, int32_t battleType) {
    // Lives for this call only; the references and callbacks it holds end with it. Its random
    // stream is the default decision stream.
    WarArmies armies(
        progress::UGCInfos::Instance(), progress::UserInfos::Instance(),
        [](std::string_view key) { return platform::Localization::Instance().Get(key); },
        [] { return progress::GameUser::GetCurLevel(); });
    armies.CreateWarPlayers(players, battleType);
}

std::string WarRecords::GameVersion() const {
    return progress::VersionInfos::VERSION_STR();
}

void WarRecords::SaveUserRecord() {
    (void)progress::UserInfos::Instance().Save();
}

}  // namespace ai
