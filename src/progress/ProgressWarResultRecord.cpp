#include "progress/ProgressWarResultRecord.h"

#include "progress/GameUser.h"

namespace progress {

ProgressWarResultRecord::ProgressWarResultRecord(CampaignCountSource totalCampaigns_)
    : ProgressWarResultRecord(
          UGCInfos::Instance(), std::move(totalCampaigns_), [] { return GameUser::GetCurLevel(); },
          // Both stores report their own failures (log line, warning); the war goes on regardless.
          [] { (void)GameUser::PassCurLevel(); }) {}

ProgressWarResultRecord::ProgressWarResultRecord(UGCInfos& record_, CampaignCountSource totalCampaigns_,
                                                 CurLevelSource curLevel_, PassLevel passLevel_)
    : record(record_),
      totalCampaigns(std::move(totalCampaigns_)),
      curLevel(std::move(curLevel_)),
      passLevel(std::move(passLevel_)) {}

void ProgressWarResultRecord::ApplyMatchResult(battle::PlayerWarResultType playerWarResult) {
    record.ApplyMatchResult(playerWarResult);
}

void ProgressWarResultRecord::ApplyCommanderMatchResult(data::TroopType wbType,
                                                        battle::PlayerWarResultType playerWarResult) {
    record.GetFormationInfosByType(wbType).ApplyMatchResult(playerWarResult);
}

void ProgressWarResultRecord::Save() {
    (void)record.Save();
}

}  // namespace progress
