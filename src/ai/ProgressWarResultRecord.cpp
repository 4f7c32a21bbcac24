/*
 * Passes a finished war's outcome to the player's stored records, overall and per commander type;
 * applying a result and saving are separate calls, so results should be applied before Save.
 */
#include "ai/ProgressWarResultRecord.h"

#include "progress/GameUser.h"

namespace ai {

// The level is asked for when the callback runs, not when this object is made.
ProgressWarResultRecord::ProgressWarResultRecord()
    : ProgressWarResultRecord(
          progress::UGCInfos::Instance(), E2WarCampaignManger::Instance(),
          [] { return progress::GameUser::GetCurLevel(); },
          // Both stores report their own failures (log line, warning); the war goes on regardless.
          [] { (void)progress::GameUser::PassCurLevel(); }) {}

ProgressWarResultRecord::ProgressWarResultRecord(progress::UGCInfos& record_,
                                                 const E2WarCampaignManger& campaigns_,
                                                 CurLevelSource curLevel_, PassLevel passLevel_)
    : record(record_),
      campaigns(campaigns_),
      curLevel(std::move(curLevel_)),
      passLevel(std::move(passLevel_)) {}

void ProgressWarResultRecord::ApplyMatchResult(battle::PlayerWarResultType playerWarResult) {
    record.ApplyMatchResult(playerWarResult);
}

// Changes only this commander type's entry; the overall result goes through ApplyMatchResult.
void ProgressWarResultRecord::ApplyCommanderMatchResult(data::TroopType wbType,
                                                        battle::PlayerWarResultType playerWarResult) {
    record.GetFormationInfosByType(wbType).ApplyMatchResult(playerWarResult);
}

// The outcome of the save is dropped, so callers get no sign of failure here.
void ProgressWarResultRecord::Save() {
    (void)record.Save();
}

}  // namespace ai
