/*
 * Judges a fought win matrix once, in the constructor, which fills three lists: promised pairs,
 * undesigned pairs and kinds, with a pass flag on each entry. Met and SummaryLine then only read
 * those lists. SummaryLine depends on the sort order, as it takes the front of each pair list for
 * the worst case. The matrix is held by reference and must outlive the verdict, while the targets
 * are copied.
 */
#include "tools/balance/BalanceVerdict.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace tools {

BalanceVerdict::BalanceVerdict(const WinMatrix& matrix, const BalanceTargets& targets)
    : matrix_(matrix), targets_(targets) {
    for (const CounterPair& pair : PromisedCounters()) {
        // Reading from the strong side makes tally.wins the promised winner's. With 13 wins, 5
        // losses and 2 draws the share is 13/20 = 0.65, which just meets a bar of 0.65.
        const Tally& tally = matrix.At(pair.strong, pair.weak);
        const double share = tally.WinShare();
        promises_.push_back({pair.strong, pair.weak, tally, share, share >= targets.promisedAtLeast});
    }
    std::stable_sort(promises_.begin(), promises_.end(),
                     [](const PairVerdict& a, const PairVerdict& b) { return a.share < b.share; });

    const auto& kinds = matrix.Kinds();
    // Starting the column after the row visits each unordered pair once, with the kind earlier in
    // the table as first.
    for (size_t row = 0; row < kinds.size(); ++row)
        for (size_t column = row + 1; column < kinds.size(); ++column) {
            if (IsPromisedPair(kinds[row], kinds[column])) continue;
            const Tally& tally = matrix.At(kinds[row], kinds[column]);
            const double share = tally.PointShare();
            undesigned_.push_back({kinds[row], kinds[column], tally, share,
                                   share >= targets.undesignedFrom && share <= targets.undesignedTo});
        }
    // Distance from 0.5 counts in both directions: a share of 0.20 (0.30 away) comes before 0.70
    // (0.20 away). Ties keep table order.
    std::stable_sort(undesigned_.begin(), undesigned_.end(), [](const PairVerdict& a, const PairVerdict& b) {
        return std::abs(a.share - 0.5) > std::abs(b.share - 0.5);
    });

    for (data::TroopType kind : kinds) {
        KindVerdict verdict{kind};
        for (data::TroopType other : kinds) {
            if (other == kind) continue;
            const Tally& tally = matrix.At(kind, other);
            // Adds 0 or 1. A pair with equal wins and losses adds to neither counter, so the two
            // may sum to less than the number of other kinds.
            verdict.beats += tally.wins > tally.losses;
            verdict.losesTo += tally.losses > tally.wins;
        }
        verdict.meets = verdict.beats >= targets.beatsAtLeast && verdict.beats <= targets.beatsAtMost;
        kinds_.push_back(verdict);
    }
}

bool BalanceVerdict::Met() const {
    const auto meets = [](const auto& verdict) { return verdict.meets; };
    return std::all_of(promises_.begin(), promises_.end(), meets) &&
           std::all_of(undesigned_.begin(), undesigned_.end(), meets) &&
           std::all_of(kinds_.begin(), kinds_.end(), meets);
}

std::string BalanceVerdict::SummaryLine() const {
    const auto count = [](const auto& list) {
        return std::count_if(list.begin(), list.end(), [](const auto& verdict) { return verdict.meets; });
    };
    // With no kinds both iterators equal end(), so they are compared with it below before being
    // read.
    const auto [fewest, most] =
        std::minmax_element(kinds_.begin(), kinds_.end(),
                            [](const KindVerdict& a, const KindVerdict& b) { return a.beats < b.beats; });
    const MatchSample& sample = matrix_.Sample();
    return fmt::format(
        "level index {}, {} starts ({} battles a pair): promises {}/{} at {:.0f} % or more (thinnest {:.1f} "
        "%); "
        "undesigned {}/{} within {:.0f}-{:.0f} % (furthest {:.1f} %); kinds {}/{} beat {}-{} others (fewest "
        "{}, "
        "most {}); battles end by tick {} (median), {} (longest)",
        sample.levelIndex, sample.startIndices.size(), matrix_.BattlesPerPair(), count(promises_),
        promises_.size(), targets_.promisedAtLeast * 100,
        promises_.empty() ? 0.0 : promises_.front().share * 100, count(undesigned_), undesigned_.size(),
        targets_.undesignedFrom * 100, targets_.undesignedTo * 100,
        undesigned_.empty() ? 50.0 : undesigned_.front().share * 100, count(kinds_), kinds_.size(),
        targets_.beatsAtLeast, targets_.beatsAtMost, fewest == kinds_.end() ? 0 : fewest->beats,
        most == kinds_.end() ? 0 : most->beats, matrix_.MedianEndTick(), matrix_.LongestEndTick());
}

}  // namespace tools
