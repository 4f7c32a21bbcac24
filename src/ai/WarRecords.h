#pragma once
// The player's records as the war lifecycle needs them: both sides built by WarArmies from the
// user record, the army slots, the opponent names and the campaign; the progress record and the
// stored campaign level as the record a result pays into; and the user record's save at the
// war's end. Installed at start-up as WarHooks::Records(); one process-wide instance over the
// game's own records. Main thread only.
#include "battle/war/IWarRecords.h"
#include "progress/ProgressWarResultRecord.h"

namespace ai {

class WarRecords final : public battle::IWarRecords {
public:
    static WarRecords& Instance();

    void CreateWarPlayers(battle::PlayerManager& players, int32_t battleType) override;
    battle::IWarResultRecord& ResultRecord() override { return resultRecord; }
    // A failed save is reported by the store and leaves the record dirty for the next save.
    void SaveUserRecord() override;
    std::string GameVersion() const override;

private:
    WarRecords();
    progress::ProgressWarResultRecord resultRecord;
};

}  // namespace ai
