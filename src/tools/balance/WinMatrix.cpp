/*
 * Fights each pair of troop kinds from each sampled start position, with the sides swapped, and
 * keeps the tallies in a square table. Fight builds the armies with FormationOf, hands each battle
 * to the caller's runner and counts the result from the row kind's view; the opposite cell is
 * filled by swapping wins and losses. At then answers for either order of a pair without a second
 * set of battles. End ticks are gathered across all pairs for the median and the longest.
 */
#include "tools/balance/WinMatrix.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "data/EnumNames.h"
#include "data/FormationManager.h"
#include "data/TroopData.h"
#include "data/TroopsManager.h"

namespace tools {
namespace {

// The AI's streams follow the start position, whoever stands on which side, so that a pair's
// two battles from one start are mirror images.
constexpr uint64_t ENGINE_SEED_BASE = 7;

}  // namespace

// Position i is offset + i * tableSize / count, wrapped at the table's end. A table of 10 with
// count 4 and offset 3 gives steps 0, 2, 5, 7 and so indices 3, 5, 8, 0. Since count is at most
// tableSize, the steps are at least 1 apart and no index repeats. The 64-bit product keeps large
// inputs from overflowing.
MatchSample MatchSample::Spread(int32_t levelIndex, int32_t count, int32_t offset, int32_t tableSize) {
    if (count < 1 || count > tableSize)
        throw std::invalid_argument("a sample takes 1.." + std::to_string(tableSize) +
                                    " start positions, not " + std::to_string(count));
    if (offset < 0 || offset >= tableSize)
        throw std::invalid_argument("the start offset must lie in 0.." + std::to_string(tableSize - 1));
    MatchSample sample{levelIndex, {}};
    for (int32_t i = 0; i < count; ++i)
        sample.startIndices.push_back(
            static_cast<int32_t>((offset + static_cast<int64_t>(i) * tableSize / count) % tableSize));
    return sample;
}

// A cell without battles, such as a kind against itself, gives 0.0 instead of dividing by zero.
double Tally::WinShare() const {
    return Battles() == 0 ? 0.0 : static_cast<double>(wins) / Battles();
}

double Tally::PointShare() const {
    return Battles() == 0 ? 0.0 : (wins + 0.5 * draws) / Battles();
}

data::FormationWarData WinMatrix::FormationOf(data::TroopType kind, int32_t levelIndex) {
    data::FormationWarData entry;
    entry.BaseData = data::FormationManager::Instance().GetFormationDataByTroopType(kind);
    if (!entry.BaseData) throw std::logic_error("no formation leads " + std::string(data::EnumName(kind)));
    const auto& prefs = data::TroopsManager::Instance().GetTroopDataByType(kind)->FormationPref;
    entry.InitFormIndex = data::FormationData::DEFAULT_INIT_FORMATION_INDEX;
    // The shape is the position of the first positive mark: marks 0, 0, 2, 1 give shape 2. Without
    // a positive mark the default set above stays.
    const auto preferred = std::find_if(prefs.begin(), prefs.end(), [](int32_t mark) { return mark > 0; });
    if (preferred != prefs.end()) entry.InitFormIndex = static_cast<int32_t>(preferred - prefs.begin());
    entry.SlotIndex = 0;
    entry.ForLevelIndex = levelIndex;
    return entry;
}

WinMatrix WinMatrix::Fight(const MatchSample& sample, const BattleRunner& run,
                           const MatchProgress& progress) {
    WinMatrix matrix;
    matrix.sample_ = sample;
    const auto& list = data::TroopsManager::Instance().TroopTypeList();
    for (int32_t i = 0; i < list.size; ++i) matrix.kinds_.push_back(list[i]);
    const int32_t kinds = static_cast<int32_t>(matrix.kinds_.size());
    if (kinds < 2) throw std::logic_error("the win matrix needs the troop table loaded");
    // All cells are created up front, so the tally reference taken in the loop stays valid. The
    // diagonal is never fought and stays at zero.
    matrix.tallies_.assign(kinds, std::vector<Tally>(kinds));
    // Four kinds and three starts make 6 pairs of 6 battles, 36 in all. One of two neighbouring
    // numbers is even, so the halving is exact.
    const int32_t total = kinds * (kinds - 1) / 2 * matrix.BattlesPerPair();
    int32_t done = 0;
    for (int32_t row = 0; row < kinds; ++row)
        for (int32_t column = row + 1; column < kinds; ++column) {
            Tally& tally = matrix.tallies_[row][column];
            const data::TroopType a = matrix.kinds_[row];
            const data::TroopType b = matrix.kinds_[column];
            for (int32_t startIndex : sample.startIndices)
                for (bool aIsPlayer : {true, false}) {
                    MatchBattle battle;
                    battle.playerArmy = {FormationOf(aIsPlayer ? a : b, sample.levelIndex)};
                    battle.opponentArmy = {FormationOf(aIsPlayer ? b : a, sample.levelIndex)};
                    battle.startIndex = startIndex;
                    battle.engineSeed = ENGINE_SEED_BASE + static_cast<uint64_t>(startIndex);
                    const MatchResult result = run(battle);
                    // Which result means a win for a depends on the side it stands on, so both
                    // outcomes are translated before counting.
                    const auto aWins =
                        aIsPlayer ? battle::WarResultType::PLAYER_WIN : battle::WarResultType::OPPONENT_WIN;
                    const auto bWins =
                        aIsPlayer ? battle::WarResultType::OPPONENT_WIN : battle::WarResultType::PLAYER_WIN;
                    // Whatever is a win for neither kind counts as a draw, so every battle lands
                    // in the tally and Battles() matches BattlesPerPair().
                    if (result.warResultType == aWins)
                        ++tally.wins;
                    else if (result.warResultType == bWins)
                        ++tally.losses;
                    else
                        ++tally.draws;
                    matrix.endTicks_.push_back(result.endTick);
                    if (progress) progress(++done, total);
                }
            // The mirrored cell is written once the pair is finished: 7 wins, 3 losses and 2 draws
            // become 3, 7 and 2.
            matrix.tallies_[column][row] = Tally{tally.losses, tally.wins, tally.draws};
        }
    return matrix;
}

int32_t WinMatrix::IndexOf(data::TroopType kind) const {
    const auto it = std::find(kinds_.begin(), kinds_.end(), kind);
    if (it == kinds_.end())
        throw std::out_of_range(std::string(data::EnumName(kind)) + " is not a kind of the win matrix");
    return static_cast<int32_t>(it - kinds_.begin());
}

const Tally& WinMatrix::At(data::TroopType row, data::TroopType column) const {
    return tallies_[IndexOf(row)][IndexOf(column)];
}

int32_t WinMatrix::MedianEndTick() const {
    if (endTicks_.empty()) return 0;
    std::vector<int32_t> sorted = endTicks_;
    // Works on a copy because EndTicks promises the order fought. For an even number of battles
    // this picks the upper middle: 10, 20, 30, 40 gives 30.
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    return sorted[sorted.size() / 2];
}

int32_t WinMatrix::LongestEndTick() const {
    return endTicks_.empty() ? 0 : *std::max_element(endTicks_.begin(), endTicks_.end());
}

}  // namespace tools
