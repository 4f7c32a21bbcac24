#pragma once
// `gametool balance`: fights the win matrix at one level index over a sample of start positions
// through the war's own battle, with a progress bar on stderr, prints it with the promises, the
// undesigned pairs and the summary line, and writes the JSON when asked. Returns 0 when every
// target of the level is met, 1 when one is missed (the printout says which), 2 on bad options.
#include <cstdint>
#include <string>

namespace tools {

struct BalanceOptions {
    int32_t levelIndex = 2;
    int32_t starts = 192;
    int32_t offset = 0;
    // Empty: no JSON.
    std::string jsonPath;
    // Empty: the default resources.
    std::string resources;
};

int RunBalance(const BalanceOptions& options);

}  // namespace tools
