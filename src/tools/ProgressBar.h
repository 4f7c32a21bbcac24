#pragma once
// A progress bar of battles on stderr for the long batch runs: "[#####     ] 52.0 %  520 of 1000
// battles", redrawn only when the shown share changes, so that it costs nothing per battle.
// Called with the battles done and in all; the last call ends the line. Drawn only on a terminal.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace tools {

class ProgressBar {
public:
    static constexpr int32_t BAR_WIDTH = 40;

    void operator()(int32_t done, int32_t total) {
        if (total <= 0 || !isatty(STDERR_FILENO)) return;
        const int32_t permille = static_cast<int32_t>(static_cast<int64_t>(done) * 1000 / total);
        if (permille == shown && done != total) return;
        shown = permille;
        const int32_t filled = permille * BAR_WIDTH / 1000;
        std::fprintf(stderr, "\r[%.*s%*s] %5.1f %%  %d of %d battles", filled,
                     "########################################", BAR_WIDTH - filled, "", permille / 10.0,
                     done, total);
        if (done == total) std::fprintf(stderr, "\n");
        std::fflush(stderr);
    }

private:
    int32_t shown = -1;
};

}  // namespace tools
