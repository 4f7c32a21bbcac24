#pragma once
// The player's records as a war lifecycle test gives them: both sides with fixed armies (no
// names, no generated opponent), a result record that only counts what is paid, and a user
// record whose saves are counted. The start index the lifecycle drew is noted at matching.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/IWarResultRecord.h"
#include "battle/PlayerManager.h"
#include "battle/war/IWarRecords.h"
#include "core/MyRandom.h"
#include "data/FormationWarData.h"

namespace testsupport {

class StandInWarRecords final : public battle::IWarRecords, public battle::IWarResultRecord {
public:
    void CreateWarPlayers(battle::PlayerManager& players, int32_t battleType) override {
        startIndex = core::MyRandom::Index();
        matchedBattleType = battleType;
        battle::PlayerInfos* me = players.CreateNewPlayer(battle::PlayerManager::MyId, true, true);
        battle::PlayerInfos* them = players.CreateNewPlayer(1, false, false);
        for (const auto& entry : playerArmy) me->FDataList.Add(entry);
        for (const auto& entry : opponentArmy) them->FDataList.Add(entry);
    }
    battle::IWarResultRecord& ResultRecord() override { return *this; }
    void SaveUserRecord() override { ++userSaves; }
    std::string GameVersion() const override { return "test"; }

    void ApplyMatchResult(battle::PlayerWarResultType result) override { matchResults.push_back(result); }
    void ApplyCommanderMatchResult(data::TroopType, battle::PlayerWarResultType) override {}
    void AddGold(int32_t diff) override { gold += diff; }
    void AddGem(int32_t diff) override { gems += diff; }
    void IncrTrophies() override { ++trophies; }
    int32_t GetCurCampaignLevel() const override { return 0; }
    int32_t TotalCampaignsCount() const override { return 1; }
    void PassCurCampaignLevel() override {}
    void Save() override { ++resultSaves; }

    std::vector<data::FormationWarData> playerArmy;
    std::vector<data::FormationWarData> opponentArmy;
    int32_t startIndex = -1;
    int32_t matchedBattleType = -1;
    std::vector<battle::PlayerWarResultType> matchResults;
    int32_t gold = 0;
    int32_t gems = 0;
    int32_t trophies = 0;
    int32_t resultSaves = 0;
    int32_t userSaves = 0;
};

}  // namespace testsupport
