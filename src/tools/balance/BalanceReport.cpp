/*
 * Presents a fought matrix and its verdict in two forms, a text table for people and a JSON object
 * for tools. PrintBalance and BalanceJson both read the tallies from the matrix and the judgements
 * from the verdict, and decide nothing themselves. Shares and targets are fractions throughout;
 * the text multiplies them by 100, while the JSON keeps them as they are.
 */
#include "tools/balance/BalanceReport.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string>

#include "data/EnumNames.h"

namespace tools {
namespace {

std::string Name(data::TroopType kind) {
    return std::string(data::EnumName(kind));
}

// Empty when the target is met, so only the misses stand out in the printout.
std::string Mark(bool meets) {
    return meets ? "" : "  (misses the target)";
}

// The counts are given from the first kind's side: wins are battles that first won against second.
nlohmann::json PairJson(const PairVerdict& pair) {
    return {{"first", Name(pair.first)},   {"second", Name(pair.second)}, {"wins", pair.tally.wins},
            {"losses", pair.tally.losses}, {"draws", pair.tally.draws},   {"share", pair.share},
            {"meets", pair.meets}};
}

}  // namespace

void PrintBalance(std::FILE* out, const WinMatrix& matrix, const BalanceVerdict& verdict) {
    const auto& kinds = matrix.Kinds();
    const BalanceTargets& targets = verdict.Targets();
    fmt::print(out,
               "Wins of the row kind against the column kind, out of {} battles each (level index {}):\n",
               matrix.BattlesPerPair(), matrix.Sample().levelIndex);
    // Blank space over the row labels: 2 for the number, 1 space and 19 for the name make 22.
    // Change it together with the row format below, or the columns shift.
    fmt::print(out, "{:22}", "");
    // Columns are headed by number to stay narrow. Rows and columns run over the same list, so
    // column 3 is the kind named in row 3.
    for (size_t column = 0; column < kinds.size(); ++column) fmt::print(out, "{:4}", column + 1);
    fmt::print(out, "  beats loses to\n");
    for (size_t row = 0; row < kinds.size(); ++row) {
        fmt::print(out, "{:2} {:19}", row + 1, Name(kinds[row]));
        for (data::TroopType column : kinds)
            if (column == kinds[row])
                fmt::print(out, "{:>4}", "-");
            else
                fmt::print(out, "{:4}", matrix.At(kinds[row], column).wins);
        // Looked up by position, so the verdict must list its kinds in the matrix's order.
        const KindVerdict& kind = verdict.Kinds()[row];
        // The widths match the heading: two spaces and 5 places under "beats", then a space and 8
        // places under "loses to".
        fmt::print(out, "  {:5} {:8}{}\n", kind.beats, kind.losesTo, Mark(kind.meets));
    }
    fmt::print(out, "\nPromises, thinnest first (the promised kind's wins; at least {:.0f} %):\n",
               targets.promisedAtLeast * 100);
    // Printed in the order the verdict holds them; the "thinnest first" of the heading depends on
    // that order.
    for (const PairVerdict& pair : verdict.Promises())
        fmt::print(out, "  {:5.1f} %  {} over {}: won {}, lost {}, drew {}{}\n", pair.share * 100,
                   Name(pair.first), Name(pair.second), pair.tally.wins, pair.tally.losses, pair.tally.draws,
                   Mark(pair.meets));
    fmt::print(out,
               "\nUndesigned pairs, furthest from even first (the first kind's points, a draw half a win; "
               "{:.0f}-{:.0f} %):\n",
               targets.undesignedFrom * 100, targets.undesignedTo * 100);
    // By the heading's rule a draw counts half: 90 won, 80 lost and 22 drawn of 192 give (90 + 11)
    // / 192, printed as 52.6 %.
    for (const PairVerdict& pair : verdict.Undesigned())
        fmt::print(out, "  {:5.1f} %  {} against {}: won {}, lost {}, drew {}{}\n", pair.share * 100,
                   Name(pair.first), Name(pair.second), pair.tally.wins, pair.tally.losses, pair.tally.draws,
                   Mark(pair.meets));
    fmt::print(out, "\n{}\n", verdict.SummaryLine());
}

nlohmann::json BalanceJson(const WinMatrix& matrix, const BalanceVerdict& verdict) {
    nlohmann::json json;
    json["levelIndex"] = matrix.Sample().levelIndex;
    json["startIndices"] = matrix.Sample().startIndices;
    json["battlesPerPair"] = matrix.BattlesPerPair();
    const BalanceTargets& targets = verdict.Targets();
    // Fractions, not percentages: a target printed as 55 % appears here as 0.55.
    json["targets"] = {{"promisedAtLeast", targets.promisedAtLeast},
                       {"undesignedFrom", targets.undesignedFrom},
                       {"undesignedTo", targets.undesignedTo},
                       {"beatsAtLeast", targets.beatsAtLeast},
                       {"beatsAtMost", targets.beatsAtMost}};
    nlohmann::json rows = nlohmann::json::array();
    for (data::TroopType row : matrix.Kinds()) {
        // Created as an object, so a kind without opponents is written as {} and not as null.
        nlohmann::json cells = nlohmann::json::object();
        for (data::TroopType column : matrix.Kinds()) {
            // A kind's own name is left out of its cells, so a reader must not expect a full
            // square.
            if (column == row) continue;
            const Tally& tally = matrix.At(row, column);
            cells[Name(column)] = {{"wins", tally.wins}, {"losses", tally.losses}, {"draws", tally.draws}};
        }
        rows.push_back({{"kind", Name(row)}, {"against", cells}});
    }
    json["matrix"] = rows;
    // Set to an empty array first, so the key holds [] when there is nothing to list. The same
    // goes for the two lists below.
    json["promises"] = nlohmann::json::array();
    for (const PairVerdict& pair : verdict.Promises()) json["promises"].push_back(PairJson(pair));
    json["undesigned"] = nlohmann::json::array();
    for (const PairVerdict& pair : verdict.Undesigned()) json["undesigned"].push_back(PairJson(pair));
    json["kinds"] = nlohmann::json::array();
    for (const KindVerdict& kind : verdict.Kinds())
        json["kinds"].push_back({{"kind", Name(kind.kind)},
                                 {"beats", kind.beats},
                                 {"losesTo", kind.losesTo},
                                 {"meets", kind.meets}});
    // Both lengths are in battle ticks, unlike the run time in seconds that RunBalance adds to
    // this object.
    json["medianEndTick"] = matrix.MedianEndTick();
    json["longestEndTick"] = matrix.LongestEndTick();
    // The same answer that RunBalance turns into its exit code, so the file and the command agree.
    json["met"] = verdict.Met();
    json["summary"] = verdict.SummaryLine();
    return json;
}

}  // namespace tools
