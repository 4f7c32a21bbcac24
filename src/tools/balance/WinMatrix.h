#pragma once
// Every troop kind against every other in whole battles: one formation of each at the same level,
// both sides under their side AI, from every start position of a sample and with the sides
// swapped, so A against B and B against A are the same battles mirrored. The battles run through
// the function the caller passes (the game's war in the command, the test fixture in tests); the
// troop, commander and formation tables must be loaded. Main thread only, one matrix at a time
// (the battle managers are process-wide).
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/WarResultType.h"
#include "data/FormationWarData.h"
#include "data/TroopType.h"

namespace tools {

// One battle of the matrix: both armies, the start position in the random table and the seed of
// the engine's generator streams (the AIs' decisions).
struct MatchBattle {
    std::vector<data::FormationWarData> playerArmy;
    std::vector<data::FormationWarData> opponentArmy;
    int32_t startIndex = 0;
    uint64_t engineSeed = 0;
};

struct MatchResult {
    battle::WarResultType warResultType = battle::WarResultType::NONE;
    // The tick on which the judge gave the result.
    int32_t endTick = 0;
    // Live formations per side at the end.
    int32_t playerSurvivors = 0;
    int32_t opponentSurvivors = 0;
};

using BattleRunner = std::function<MatchResult(const MatchBattle&)>;
// Battles fought so far and in all, after each battle.
using MatchProgress = std::function<void(int32_t done, int32_t total)>;

// Where and at which level the battles of every pair are fought.
struct MatchSample {
    int32_t levelIndex = 0;
    std::vector<int32_t> startIndices;

    // `count` start positions spread evenly over the random table, shifted by `offset` (to draw a
    // sample disjoint from another). Throws std::invalid_argument outside 1..tableSize.
    static MatchSample Spread(int32_t levelIndex, int32_t count, int32_t offset, int32_t tableSize);
};

struct Tally {
    int32_t wins = 0;
    int32_t losses = 0;
    int32_t draws = 0;
    int32_t Battles() const { return wins + losses + draws; }
    // Wins only, of all battles.
    double WinShare() const;
    // Wins and half the draws, of all battles.
    double PointShare() const;
};

class WinMatrix {
public:
    // Fights every pair of the troop table's kinds over the sample.
    static WinMatrix Fight(const MatchSample& sample, const BattleRunner& run,
                           const MatchProgress& progress = {});

    const MatchSample& Sample() const { return sample_; }
    const std::vector<data::TroopType>& Kinds() const { return kinds_; }
    // The row kind's record against the column kind. Throws for a kind not in the table.
    const Tally& At(data::TroopType row, data::TroopType column) const;
    int32_t BattlesPerPair() const { return static_cast<int32_t>(sample_.startIndices.size()) * 2; }
    // The end tick of every battle fought, in the order fought.
    const std::vector<int32_t>& EndTicks() const { return endTicks_; }
    int32_t MedianEndTick() const;
    int32_t LongestEndTick() const;

    // One formation of the kind at the level, in the first shape its troops prefer (where
    // generated opponents mostly start).
    static data::FormationWarData FormationOf(data::TroopType kind, int32_t levelIndex);

private:
    int32_t IndexOf(data::TroopType kind) const;

    MatchSample sample_;
    std::vector<data::TroopType> kinds_;
    std::vector<std::vector<Tally>> tallies_;
    std::vector<int32_t> endTicks_;
};

}  // namespace tools
