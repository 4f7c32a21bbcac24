/*
 * Keeps the promised pairs in one constant table and answers questions from it: the whole list as
 * a view, or whether two kinds appear together in either order. ForLevel supplies the numeric bars
 * separately, so changing a pair leaves the bars alone, but it moves that pair between the
 * promised and the undesigned test.
 */
#include "tools/balance/CounterWheel.h"

#include <algorithm>
#include <iterator>

namespace tools {
namespace {

using data::TroopType;

// Order within a row matters: the first kind is the one whose wins are counted. A pair entered
// both ways would ask both kinds for at least 65 % wins, which no record can give.
constexpr CounterPair PROMISED[] = {
    {TroopType::SWORD, TroopType::DAGGER},
    {TroopType::SWORD, TroopType::BALLISTA},
    {TroopType::DAGGER, TroopType::LONG_BOW},
    {TroopType::DAGGER, TroopType::CROSS_BOW},
    {TroopType::DAGGER, TroopType::CATAPULT},
    {TroopType::DAGGER, TroopType::BALLISTA},
    {TroopType::ARMOR_PIKE, TroopType::MOUNTED_ARMOR_LANCE},
    {TroopType::ARMOR_PIKE, TroopType::MOUNTED_HAMMER},
    {TroopType::ARMOR_PIKE, TroopType::MOUNTED_PIKE},
    {TroopType::ARMOR_PIKE, TroopType::DAGGER},
    {TroopType::LONG_BOW, TroopType::ARMOR_PIKE},
    {TroopType::LONG_BOW, TroopType::SWORD},
    {TroopType::LONG_BOW, TroopType::CROSS_BOW},
    {TroopType::CROSS_BOW, TroopType::ARMOR_PIKE},
    {TroopType::CATAPULT, TroopType::ARMOR_PIKE},
    {TroopType::CATAPULT, TroopType::CROSS_BOW},
    {TroopType::BALLISTA, TroopType::MOUNTED_ARMOR_LANCE},
    {TroopType::BALLISTA, TroopType::CATAPULT},
    {TroopType::MOUNTED_BOW, TroopType::ARMOR_PIKE},
    {TroopType::MOUNTED_BOW, TroopType::CATAPULT},
    {TroopType::MOUNTED_CROSS_BOW, TroopType::ARMOR_PIKE},
    {TroopType::MOUNTED_ARMOR_LANCE, TroopType::LONG_BOW},
    {TroopType::MOUNTED_ARMOR_LANCE, TroopType::SWORD},
    {TroopType::MOUNTED_ARMOR_LANCE, TroopType::CATAPULT},
    {TroopType::MOUNTED_PIKE, TroopType::MOUNTED_ARMOR_LANCE},
    {TroopType::MOUNTED_PIKE, TroopType::MOUNTED_HAMMER},
    {TroopType::MOUNTED_PIKE, TroopType::MOUNTED_BOW},
    {TroopType::MOUNTED_PIKE, TroopType::MOUNTED_CROSS_BOW},
    {TroopType::MOUNTED_HAMMER, TroopType::SWORD},
    {TroopType::MOUNTED_HAMMER, TroopType::LONG_BOW},
};

// The level index (commander level 3) that holds undesigned pairs to the tightest band.
constexpr int32_t REFERENCE_LEVEL_INDEX = 2;

}  // namespace

std::span<const CounterPair> PromisedCounters() {
    // The span views the static array, so it stays valid for the whole run.
    return PROMISED;
}

bool IsPromisedPair(TroopType a, TroopType b) {
    return std::any_of(std::begin(PROMISED), std::end(PROMISED), [&](const CounterPair& pair) {
        return (pair.strong == a && pair.weak == b) || (pair.strong == b && pair.weak == a);
    });
}

BalanceTargets BalanceTargets::ForLevel(int32_t levelIndex) {
    const bool reference = levelIndex == REFERENCE_LEVEL_INDEX;
    // The values follow the field order of BalanceTargets. Level index 2 gets a band of 0.25 to
    // 0.75, any other index 0.15 to 0.85; the promise bar and the 3 to 8 beaten kinds are the same
    // for all.
    return BalanceTargets{0.65, reference ? 0.25 : 0.15, reference ? 0.75 : 0.85, 3, 8};
}

}  // namespace tools
