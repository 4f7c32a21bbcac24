#pragma once
// The troop counter wheel as content/README.md promises it, and the bars a balanced wheel must
// clear. The promised pairs are the table's rows read from both ends (A strong against B, and B
// weak against A); every other pair of kinds is undesigned and should be a fight. Pure data,
// shared by the `gametool balance` command and the counter-wheel test; edit it together with the
// design note.
#include <cstdint>
#include <span>

#include "data/TroopType.h"

namespace tools {

struct CounterPair {
    data::TroopType strong;
    data::TroopType weak;
};

// Every promise of the wheel, 30 of them.
std::span<const CounterPair> PromisedCounters();
// Whether the wheel promises a winner between the two kinds, in either direction.
bool IsPromisedPair(data::TroopType a, data::TroopType b);

// What whole battles at one level index must show. Shares are of all battles of a pair: a
// promise counts only wins (a draw is no counter), an undesigned pair scores a draw as half a win
// to each side.
struct BalanceTargets {
    double promisedAtLeast = 0.0;
    double undesignedFrom = 0.0;
    double undesignedTo = 0.0;
    int32_t beatsAtLeast = 0;
    int32_t beatsAtMost = 0;

    // The reference level index 2 holds undesigned pairs closest to even; the others allow more.
    static BalanceTargets ForLevel(int32_t levelIndex);
};

}  // namespace tools
