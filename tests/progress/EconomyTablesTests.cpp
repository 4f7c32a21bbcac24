// The prices (progress) and the battle's rewards (battle) share one rule: every entry is held
// masked, each with a mask of its own.
#include "progress/EconomyTables.h"

#include <gtest/gtest.h>

#include <set>

#include "battle/WarUtils.h"

namespace progress_test {
namespace {

TEST(EconomyTables, TablesHoldThePricesAndRewardsMasked) {
    struct Table {
        const std::array<core::E2SctInt, data::LEVEL_COUNT>& entries;
        std::array<int32_t, 9> values;
        const char* name;
    };
    const Table tables[] = {
        {progress::EconomyTables::COINS_COST_REFS_LEVELS,
         {50, 200, 450, 2000, 3000, 7200, 10500, 19200, 28800},
         "gold costs"},
        {progress::EconomyTables::DIAMONDS_COST_REFS_LEVELS,
         {1, 12, 24, 48, 70, 180, 280, 416, 774},
         "gem costs"},
        {battle::WarUtils::COINS_REWARDS_REFS_LEVELS,
         {50, 100, 150, 200, 250, 300, 350, 400, 450},
         "gold rewards"},
        {battle::WarUtils::DIAMONDS_REWARDS_REFS_LEVELS, {2, 4, 6, 8, 10, 12, 14, 16, 18}, "gem rewards"},
    };
    std::set<int32_t> masks{progress::EconomyTables::TASK_REWARDS_DIAMONDS.Mask()};
    for (const auto& table : tables)
        for (size_t k = 0; k < table.values.size(); ++k) {
            const core::E2SctInt& entry = table.entries[k];
            EXPECT_EQ(entry.GetVal(), table.values[k]) << table.name << " " << k;
            EXPECT_NE(entry.Masked(), entry.GetVal()) << table.name << " " << k << " is held in plain form";
            masks.insert(entry.Mask());
        }
    EXPECT_EQ(masks.size(), 37u);  // every entry has a mask of its own
    EXPECT_EQ(progress::EconomyTables::TASK_REWARDS_DIAMONDS.GetVal(), 10);
}

}  // namespace
}  // namespace progress_test
