#pragma once
// `gametool battle` (`./game battle`): battles headless through the war's own order of work, both
// sides under the side AI, no frames: `count` battles, battle i seeded with `seed` + i (the AI's
// decision stream, and the start index drawn from the general stream as the war lifecycle draws
// it), over `jobs` processes (forked after the tables are loaded), with a progress bar on stderr,
// the replays written to `recordDir` when given, and the summary as text on stdout and as JSON
// or CSV files when asked. `matrix` runs the balance command's win matrix instead. Returns 0, or
// 2 on bad options (the message on stderr).
#include <cstdint>
#include <string>

namespace tools {

struct BattleOptions {
    int32_t count = 100;
    uint64_t seed = 1;
    int32_t jobs = 1;
    // Armies (see ArmyNotation); empty: nine formations of mixed kinds at `level` per side.
    std::string playerArmy;
    std::string opponentArmy;
    int32_t level = 8;
    // A campaign level (1..the campaign's count): the opponent is that level's army.
    int32_t campaign = 0;
    std::string recordDir;
    std::string jsonPath;
    std::string csvPath;
    bool matrix = false;
    // Empty: the default resources.
    std::string resources;
};

int RunBattles(const BattleOptions& options);

}  // namespace tools
