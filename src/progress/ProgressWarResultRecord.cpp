#include "progress/ProgressWarResultRecord.h"

#include <utility>

#include "progress/GameUser.h"

namespace progress {

ProgressWarResultRecord::ProgressWarResultRecord(CampaignCountSource totalCampaigns_)
    : ProgressWarResultRecord(UGCInfos::Instance(), std::move(totalCampaigns_)) {}

ProgressWarResultRecord::ProgressWarResultRecord(UGCInfos& record_, CampaignCountSource totalCampaigns_)
    : record(record_), totalCampaigns(std::move(totalCampaigns_)) {}

void ProgressWarResultRecord::ApplyMatchResult(battle::PlayerWarResultType playerWarResult) {
    record.ApplyMatchResult(playerWarResult);
}

void ProgressWarResultRecord::ApplyCommanderMatchResult(data::TroopType wbType,
                                                        battle::PlayerWarResultType playerWarResult) {
    record.GetFormationInfosByType(wbType).ApplyMatchResult(playerWarResult);
}

int32_t ProgressWarResultRecord::GetCurCampaignLevel() const {
    return GameUser::GetCurLevel();
}

void ProgressWarResultRecord::PassCurCampaignLevel() {
    // Staged only: the passed level reaches the disk in Save's transaction, with its reward.
    GameUser::StagePassCurLevel();
}

void ProgressWarResultRecord::Save() {
    // Both report their own failures (log line, warning); the war goes on regardless, and what
    // failed stays pending for the next save.
    (void)record.Save();
    (void)GameUser::SaveStaged();
}

}  // namespace progress
