/*
 * Runs the balance check from options to exit code. It validates the input, loads the battle
 * tables, spreads the start positions, fights the matrix and judges it against the targets of the
 * level. The printed report always comes before the optional JSON, and both are built from the
 * same matrix and verdict.
 */
#include "tools/balance/BalanceCommand.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "ai/BattleTables.h"
#include "core/MyRandom.h"
#include "data/DataLimits.h"
#include "platform/Resources.h"
#include "tools/ProgressBar.h"
#include "tools/balance/BalanceReport.h"
#include "tools/balance/BalanceVerdict.h"
#include "tools/balance/HeadlessMatch.h"
#include "tools/balance/WinMatrix.h"

namespace tools {

int RunBalance(const BalanceOptions& options) {
    if (options.levelIndex < 0 || options.levelIndex > data::MAX_LEVEL_INDEX) {
        std::fprintf(stderr, "error: the level index must lie in 0..%d\n", data::MAX_LEVEL_INDEX);
        return 2;
    }
    // The root has to be set before Load, so that the tables are read from the chosen folder.
    if (!options.resources.empty()) platform::Resources::Instance().SetRoot(options.resources);
    ai::BattleTables::Load();
    MatchSample sample;
    try {
        sample = MatchSample::Spread(options.levelIndex, options.starts, options.offset,
                                     core::MyRandom::SeedCount());
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    ProgressBar bar;
    // std::ref passes the bar itself, so progress is kept in this one object and not in a copy.
    const WinMatrix matrix = WinMatrix::Fight(sample, RunHeadlessMatch, std::ref(bar));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const BalanceVerdict verdict(matrix, BalanceTargets::ForLevel(options.levelIndex));
    PrintBalance(stdout, matrix, verdict);
    std::printf("%zu battles in %.1f s\n", matrix.EndTicks().size(), seconds);
    if (!options.jsonPath.empty()) {
        nlohmann::json json = BalanceJson(matrix, verdict);
        json["seconds"] = seconds;
        std::ofstream file(options.jsonPath);
        file << json.dump(2) << '\n';
        // One test after the write also catches a file that did not open, because writes to such a
        // stream fail too.
        if (!file) throw std::runtime_error("could not write " + options.jsonPath);
    }
    // Comes after the JSON, so a missed target still leaves a full report.
    return verdict.Met() ? 0 : 1;
}

}  // namespace tools
