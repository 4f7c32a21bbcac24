// The whole data build in memory (reading content/tables, validating, converting, reading every
// result back), without writing files. Budget: well under 2 seconds for the full content.
#include <benchmark/benchmark.h>

#include "tools/DataBuild.h"

namespace {

void BM_DataBuildWholeContent(benchmark::State& state) {
    for (auto _ : state) {
        tools::DataBuild build(GAME_CONTENT_DIR);
        if (!build.Run()) {
            state.SkipWithError(build.Errors().front().c_str());
            break;
        }
        benchmark::DoNotOptimize(build.Files().size());
    }
}
BENCHMARK(BM_DataBuildWholeContent)->Unit(benchmark::kMillisecond);

}  // namespace
