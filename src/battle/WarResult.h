#pragma once
// The result of one war, by side and as the local player sees it, and how it pays out into the
// player's records. The war lifecycle owns one per war; the judge fills it at most once, and the
// lifecycle applies it once when the war starts ending. A war left by quitting or by a long
// suspend is never applied. Main thread only.
#include <cstdint>
#include <span>

#include "battle/IWarResultRecord.h"
#include "battle/WarResultType.h"
#include "data/TroopType.h"

namespace battle {

class WarResult {
public:
    // Battle types: a normal battle pays a trophy for a win, a campaign battle passes the level.
    static constexpr int32_t WAR_BATTLE_TYPE_NORMAL = 0;
    static constexpr int32_t WAR_BATTLE_TYPE_CAMPAIGN = 1;

    // What paying out needs of one command item. `isOwn`: on the local player's side;
    // `formationEnded`: the formation was fielded and has ended.
    struct Item {
        bool isOwn = false;
        data::TroopType wbType = data::TroopType::DEFAULT;
        int32_t forLevelIndex = 0;
        bool formationEnded = false;
    };

    WarResultType warResultType = WarResultType::NONE;
    PlayerWarResultType playerWarResult = PlayerWarResultType::NONE;

    // `isMyInfosPlayer`: the local player fights on the player's side.
    void SetWarResult(bool isPlayerLose, bool isOpponentLose, bool isMyInfosPlayer);
    // The time limit ran out with both sides standing.
    void SetDraw();
    bool CheckIfHasWarResult() const { return warResultType != WarResultType::NONE; }
    PlayerWarResultType PlayerWarResult() const { return playerWarResult; }

    // Pays the result into `record` and saves it. `items` are the battle's command items in list
    // order; `forLevelIndex` must be 0..8 (std::out_of_range otherwise, before anything changes).
    // Without a result nothing is applied.
    void ApplyWarResult(int32_t battleType, std::span<const Item> items, IWarResultRecord& record) const;
};

}  // namespace battle
