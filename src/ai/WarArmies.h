#pragma once
// Fills the two armies of a battle before it loads: the player's from the usable commanders of
// the progress record's army slots, and the opponent's either generated to match the player
// (a normal battle) or taken from the current campaign level. Called by the war lifecycle while
// it matches an opponent, after the data tables, the name table and the campaign are loaded.
// Decisions draw from the engine's decision stream it is given; one step (the order of the
// generated army) draws from the battle table, which must have been positioned first.
// Holds references only; main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "battle/PlayerInfos.h"
#include "battle/PlayerManager.h"
#include "core/MFList.h"
#include "data/FormationWarData.h"
#include "data/TroopType.h"
#include "platform/EngineRandom.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"

namespace ai {

class WarArmies {
public:
    // The commander of the tutorial battle's only enemy formation.
    static constexpr data::TroopType TUTORIAL_OPPONENT_CMD = data::TroopType::CMD_YATOU_1;
    // Level-plus-nine points: the least a generated army spends, and the bounds of one commander.
    static constexpr int32_t MIN_OPPONENT_POINTS = 18;
    static constexpr int32_t MIN_CMD_POINTS = 9;
    static constexpr int32_t MAX_CMD_POINTS = 17;
    static constexpr int32_t MIN_OPPONENT_FORMATIONS = 2;
    static constexpr int32_t MAX_OPPONENT_FORMATIONS = 9;
    static constexpr float PREFERRED_FORMATION_CHANCE = 0.7f;

    // One generated commander before it becomes a formation.
    struct SimplePlayerItemInfos {
        data::TroopType WBType = data::TroopType::DEFAULT;
        int32_t LevelIndex = 0;

        SimplePlayerItemInfos() = default;
        // The level index is clamped to 0..8.
        SimplePlayerItemInfos(data::TroopType wbType, int32_t levelIndex);
    };

    // What the generator reads of the player's army: n formations of level index v each; sum of
    // v + 1, total of v + 9, the top v + 1 (at least 1); c, the most points one opponent
    // commander may have, and d, the width of the symmetric jitter.
    struct ArmyStrength {
        int32_t n = 0;
        int32_t sum = 0;
        int32_t total = 0;
        int32_t top = 1;
        int32_t c = 0;
        int32_t d = 0;
    };
    struct PointsRange {
        int32_t low = 0;
        int32_t high = 0;
    };

    static ArmyStrength MeasureArmy(const core::MFList<data::FormationWarData>& army);
    // The opponent's budget of level-plus-nine points: at least 18, at most 9c.
    static int32_t ClampBudget(int32_t total, int32_t c);
    // 2..9 formations, and at most two fewer or more than the player fields.
    static int32_t ClampArmySize(int32_t drawnSize, int32_t playerArmySize);
    // The points of the next pick with `picksLeft` picks to go (this one included) and `budget`
    // points left: enough for every later pick to get 9, and at most c each.
    static PointsRange PickPointsRange(int32_t budget, int32_t picksLeft, int32_t c);

    using Localise = std::function<std::string(std::string_view key)>;
    using CurLevelSource = std::function<int32_t()>;

    // `curCampaignLevel` reads the stored campaign level; `localise` is the UI toolkit's lookup.
    WarArmies(progress::UGCInfos& record, progress::UserInfos& user, Localise localise,
              CurLevelSource curCampaignLevel,
              platform::RandomStream& random = platform::EngineRandom::Decisions());

    // Both sides of a battle of `battleType` (0 normal, 1 campaign): the local player (id 0, the
    // player's side, named after the user) and the opponent (id 1, a random opponent name, or the
    // campaign level's name). Colours are left to the caller.
    void CreateWarPlayers(battle::PlayerManager& playerManager, int32_t battleType);

    // The usable commanders of the nine army slots, numbered consecutively from battle slot 0.
    void SetupMyFDataList(battle::PlayerInfos& playerInfos);
    // A generated army sized and levelled after `playerInfos`'s army and recent results; the
    // tutorial battle's single CMD_YATOU_1 while the tutorial battle is not finished.
    void RandomOpponentFDataList(const battle::PlayerInfos& playerInfos, battle::PlayerInfos& opponentInfos);
    // The current campaign level's army and name; a level beyond the last plays the last.
    // A campaign without levels is std::out_of_range.
    void SetupOpponentInfosForCampaign(battle::PlayerInfos& opponentInfos);

private:
    // The preferred shapes of the commander's troop kind, or any shape.
    int32_t DrawInitFormationIndex(data::TroopType wbType);
    bool IsUnlocked(data::TroopType wbType) const;

    progress::UGCInfos& record;
    progress::UserInfos& user;
    Localise localise;
    CurLevelSource curCampaignLevel;
    platform::RandomStream& random;
};

}  // namespace ai
