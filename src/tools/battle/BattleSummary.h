#pragma once
// What a batch of headless battles came to: one record per battle (its seed, start index,
// result, ticks and survivors; the armies are the batch's) and the overall win, loss and draw
// rates with 95 % Wilson score intervals, as text, JSON or CSV. Records may arrive in any order;
// the outputs list them by battle index. Plain value.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "battle/WarResultType.h"

namespace tools {

struct BattleRecord {
    int32_t index = 0;
    uint64_t seed = 0;
    int32_t startIndex = 0;
    battle::WarResultType result = battle::WarResultType::NONE;
    int32_t ticks = 0;
    int32_t playerSurvivors = 0;
    int32_t opponentSurvivors = 0;
};

// A share of the battles with its 95 % interval.
struct BattleRate {
    int32_t count = 0;
    double share = 0.0;
    double low = 0.0;
    double high = 0.0;
    // The Wilson score interval of `count` in `total` (all 0 for no battles).
    static BattleRate Of(int32_t count, int32_t total);
};

class BattleSummary {
public:
    BattleSummary(std::string playerArmy, std::string opponentArmy)
        : playerArmy(std::move(playerArmy)), opponentArmy(std::move(opponentArmy)) {}

    void Add(const BattleRecord& record) { records.push_back(record); }
    int32_t Battles() const { return static_cast<int32_t>(records.size()); }
    BattleRate Rate(battle::WarResultType result) const;

    // "1000 battles: player wins 51.2 % [48.1, 54.3], ..., median 402 ticks".
    std::string Text() const;
    nlohmann::json Json() const;
    // A header line, then one line per battle.
    std::string Csv() const;

private:
    std::vector<BattleRecord> Sorted() const;

    std::string playerArmy;
    std::string opponentArmy;
    std::vector<BattleRecord> records;
};

}  // namespace tools
