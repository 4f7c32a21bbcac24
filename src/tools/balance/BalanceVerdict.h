#pragma once
// A win matrix judged against the counter wheel's targets at its level: every promise with its
// share (thinnest first), every undesigned pair with the share of its first kind (furthest from
// even first), and how many kinds each kind beats. Made by the `gametool balance` command for its
// printout and JSON, and by the counter-wheel test for its assertions.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/balance/CounterWheel.h"
#include "tools/balance/WinMatrix.h"

namespace tools {

struct PairVerdict {
    // For a promise: the kind promised to win. For an undesigned pair: the kind earlier in the
    // troop table.
    data::TroopType first;
    data::TroopType second;
    Tally tally;
    // Promise: wins of all battles. Undesigned: points (a draw half a win) of all battles.
    double share = 0.0;
    bool meets = false;
};

struct KindVerdict {
    data::TroopType kind;
    // Kinds it wins more battles against than it loses, and kinds it loses more against.
    int32_t beats = 0;
    int32_t losesTo = 0;
    bool meets = false;
};

class BalanceVerdict {
public:
    BalanceVerdict(const WinMatrix& matrix, const BalanceTargets& targets);

    const BalanceTargets& Targets() const { return targets_; }
    const std::vector<PairVerdict>& Promises() const { return promises_; }
    const std::vector<PairVerdict>& Undesigned() const { return undesigned_; }
    const std::vector<KindVerdict>& Kinds() const { return kinds_; }
    bool Met() const;
    // One line a designer can paste: the sample, each target's count and its worst case, and the
    // battle lengths.
    std::string SummaryLine() const;

private:
    const WinMatrix& matrix_;
    BalanceTargets targets_;
    std::vector<PairVerdict> promises_;
    std::vector<PairVerdict> undesigned_;
    std::vector<KindVerdict> kinds_;
};

}  // namespace tools
