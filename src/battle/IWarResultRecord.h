#pragma once
// The player's records as a war's result sees them: the match history, each commander's score,
// the two currencies, trophies and the campaign level. Implemented over the progress record and
// the stored campaign level by the layer that owns them; the battle never reaches a stored
// record itself. The caller keeps the implementation alive while WarResult::ApplyWarResult runs.
#include <cstdint>

#include "battle/WarResultType.h"
#include "data/TroopType.h"

namespace battle {

class IWarResultRecord {
public:
    virtual ~IWarResultRecord() = default;

    virtual void ApplyMatchResult(PlayerWarResultType playerWarResult) = 0;
    virtual void ApplyCommanderMatchResult(data::TroopType wbType, PlayerWarResultType playerWarResult) = 0;
    virtual void AddGold(int32_t diff) = 0;
    virtual void AddGem(int32_t diff) = 0;
    virtual void IncrTrophies() = 0;
    // The campaign level being played (0 before the first is passed) and how many exist.
    virtual int32_t GetCurCampaignLevel() const = 0;
    virtual int32_t TotalCampaignsCount() const = 0;
    virtual void PassCurCampaignLevel() = 0;
    virtual void Save() = 0;
};

}  // namespace battle
