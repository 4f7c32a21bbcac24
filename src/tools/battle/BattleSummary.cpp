/*
 * Turns stored battle records into win, loss and draw rates and renders them as text, JSON or CSV.
 * Rate feeds BattleRate::Of for both Text and Json, so the two report the same figures. Json and
 * Csv take their rows through Sorted, while Text needs totals alone. Nothing is cached, so an
 * output reflects the records added before the call.
 */
#include "tools/battle/BattleSummary.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace tools {
namespace {

constexpr double Z95 = 1.959963984540054;
// NONE is not listed: a record that holds it still counts in Battles(), so the three shares then
// sum to less than 1.
constexpr battle::WarResultType RESULTS[] = {
    battle::WarResultType::PLAYER_WIN, battle::WarResultType::OPPONENT_WIN, battle::WarResultType::DRAW};

}  // namespace

BattleRate BattleRate::Of(int32_t count, int32_t total) {
    BattleRate rate;
    rate.count = count;
    // Avoids dividing by zero; the interval stays 0..0.
    if (total <= 0) return rate;
    const double n = total;
    const double p = count / n;
    const double z2 = Z95 * Z95;
    // The interval keeps some width even at the extremes: 0 of 10 gives centre and half both about
    // 0.139, so 0..0.278.
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = Z95 * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    rate.share = p;
    // Rounding could push a bound just past 0 or 1, hence the clamps.
    rate.low = std::max(0.0, centre - half);
    rate.high = std::min(1.0, centre + half);
    return rate;
}

BattleRate BattleSummary::Rate(battle::WarResultType result) const {
    const auto count = std::count_if(records.begin(), records.end(), [result](const BattleRecord& record) {
        return record.result == result;
    });
    return BattleRate::Of(static_cast<int32_t>(count), Battles());
}

std::vector<BattleRecord> BattleSummary::Sorted() const {
    // Sorts a copy, as the method is const and records keeps its arrival order.
    std::vector<BattleRecord> sorted = records;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    return sorted;
}

std::string BattleSummary::Text() const {
    std::string text = fmt::format("{} battles of {} against {}:", Battles(), playerArmy, opponentArmy);
    for (battle::WarResultType result : RESULTS) {
        const BattleRate rate = Rate(result);
        text +=
            fmt::format("\n  {:<12} {:5} = {:5.1f} %  [{:5.1f}, {:5.1f}]", battle::WarResultTypeName(result),
                        rate.count, rate.share * 100, rate.low * 100, rate.high * 100);
    }
    std::vector<int32_t> ticks;
    for (const BattleRecord& record : records) ticks.push_back(record.ticks);
    if (!ticks.empty()) {
        std::sort(ticks.begin(), ticks.end());
        // With an even count this takes the upper middle: for 10, 20, 30, 40 index 2 gives 30.
        text += fmt::format("\n  ticks: median {}, shortest {}, longest {}", ticks[ticks.size() / 2],
                            ticks.front(), ticks.back());
    }
    return text;
}

nlohmann::json BattleSummary::Json() const {
    nlohmann::json json;
    json["playerArmy"] = playerArmy;
    json["opponentArmy"] = opponentArmy;
    json["battles"] = Battles();
    for (battle::WarResultType result : RESULTS) {
        const BattleRate rate = Rate(result);
        json["rates"][battle::WarResultTypeName(result)] = {
            {"count", rate.count}, {"share", rate.share}, {"low95", rate.low}, {"high95", rate.high}};
    }
    // Made an array up front so that no battles yields [] and not null.
    nlohmann::json list = nlohmann::json::array();
    for (const BattleRecord& record : Sorted())
        list.push_back({{"index", record.index},
                        {"seed", record.seed},
                        {"startIndex", record.startIndex},
                        {"result", battle::WarResultTypeName(record.result)},
                        {"ticks", record.ticks},
                        {"playerSurvivors", record.playerSurvivors},
                        {"opponentSurvivors", record.opponentSurvivors}});
    json["perBattle"] = std::move(list);
    return json;
}

std::string BattleSummary::Csv() const {
    std::string csv =
        "index,seed,start_index,player_army,opponent_army,result,ticks,player_survivors,opponent_survivors\n";
    // The armies are quoted so that a comma in them does not start a new column.
    for (const BattleRecord& record : Sorted())
        csv +=
            fmt::format("{},{},{},\"{}\",\"{}\",{},{},{},{}\n", record.index, record.seed, record.startIndex,
                        playerArmy, opponentArmy, battle::WarResultTypeName(record.result), record.ticks,
                        record.playerSurvivors, record.opponentSurvivors);
    return csv;
}

}  // namespace tools
