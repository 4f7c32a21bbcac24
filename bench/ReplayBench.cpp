// Replays: what recording costs the battle, and how long a seek takes. The battle is the first
// nine-a-side battle under two side AIs (the default batch armies) that fights to the 1050-tick
// limit, found by trying seeds; the seek re-simulates it headless from the start to its last
// tick as the replay window does, silent and with the presentation's hooks installed. Budgets:
// recording under 2 % of the battle's tick time (its state digests per tick, plus taking and
// encoding the replay once), the seek under 100 ms. Run with `./game bench Replay`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>

#include "battle/replay/ReplayFile.h"
#include "battle/replay/ReplayPeer.h"
#include "battle/replay/ReplayPlayback.h"
#include "battle/replay/ReplayRecorder.h"
#include "battle/war/WarHooks.h"
#include "battle/war/WarSteps.h"
#include "platform/EngineRandom.h"
#include "presentation/PresentationHooks.h"
#include "presentation/WarPresentation.h"
#include "support/BattleDriver.h"
#include "support/PresentationTables.h"

namespace {

using testsupport::BattleDriver;
using testsupport::BattleSetup;
using Clock = std::chrono::steady_clock;

constexpr int32_t LIMIT_TICKS = 1050;
constexpr int32_t RUNS = 5;

BattleSetup NineVsNine(uint64_t seed, bool recording) {
    BattleSetup setup;
    setup.playerArmy = BattleDriver::Army(9, 8, 0, 0);
    setup.opponentArmy = BattleDriver::Army(9, 8, 4, 3);
    setup.engineSeed = seed;
    platform::EngineRandom::SeedAll(seed);
    setup.startIndex = static_cast<int32_t>(std::lround(platform::EngineRandom::General().Value() * 1000.0f));
    setup.playerSideAI = true;
    setup.headless = true;
    setup.recordDigests = false;
    setup.recordReplay = recording;
    return setup;
}

// The battle's ticks timed (milliseconds), and its replay when recording.
double Fight(const BattleSetup& setup, std::optional<battle::WarReplay>* replay, double* recordMs) {
    BattleDriver driver(setup);
    driver.Load();
    const auto start = Clock::now();
    while (driver.Tick()) {
    }
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (replay != nullptr) {
        const auto taken = Clock::now();
        *replay = battle::ReplayRecorder::Record(*driver.War(), {"bench", 0, 0});
        benchmark::DoNotOptimize(battle::ReplayFile::Encode(**replay));
        *recordMs = std::chrono::duration<double, std::milli>(Clock::now() - taken).count();
    }
    driver.Clear();
    return ms;
}

double SeekToEnd(const battle::WarReplay& replay, battle::IWarPresentation& presentation) {
    battle::WarSteps war(battle::WarHooks::NoSideAIs(), presentation);
    battle::ReplayPeer peer(replay, war);
    const auto start = Clock::now();
    battle::ReplayPlayback::LoadNow(war, replay, peer, nullptr, 0.0f);
    battle::ReplayPlayback::RunTo(war, replay.TickCount());
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // A seek that does not reach the recorded end, or leaves it, measures nothing.
    if (war.CompletedTick() != replay.TickCount() || peer.FirstDivergence()) ms = -1.0;
    peer.Detach();
    war.Clear();
    return ms;
}

void BM_Replay(benchmark::State& state) {
    BattleDriver::LoadTables();
    presentation::PresentationHooks::Uninstall();
    uint64_t seed = 1;
    for (; seed < 400; ++seed)
        if (BattleDriver(NineVsNine(seed, false)).Run().endTick == LIMIT_TICKS) break;

    double withMs = 1e9, withoutMs = 1e9, recordMs = 1e9;
    std::optional<battle::WarReplay> replay;
    double silentSeekMs = 1e9, drawnSeekMs = 1e9;
    for (auto _ : state) {
        for (int32_t run = 0; run < RUNS; ++run) {
            double taking = 0.0;
            withMs = std::min(withMs, Fight(NineVsNine(seed, true), &replay, &taking));
            recordMs = std::min(recordMs, taking);
            withoutMs = std::min(withoutMs, Fight(NineVsNine(seed, false), nullptr, nullptr));
            silentSeekMs = std::min(silentSeekMs, SeekToEnd(*replay, battle::WarHooks::SilentPresentation()));
        }
        testsupport::LoadPresentationTables();
        presentation::PresentationHooks::Install();
        for (int32_t run = 0; run < RUNS; ++run)
            drawnSeekMs =
                std::min(drawnSeekMs, SeekToEnd(*replay, presentation::WarPresentation::Instance()));
        presentation::PresentationHooks::Uninstall();
    }
    state.counters["seed"] = static_cast<double>(seed);
    state.counters["ticks"] = replay ? replay->TickCount() : 0;
    state.counters["ms_battle_recorded"] = withMs;
    state.counters["ms_battle_unrecorded"] = withoutMs;
    state.counters["ms_take_and_encode"] = recordMs;
    state.counters["recording_pct"] = (withMs + recordMs - withoutMs) / withoutMs * 100.0;
    state.counters["ms_seek_to_end_silent"] = silentSeekMs;
    state.counters["ms_seek_to_end_drawn"] = drawnSeekMs;
    state.counters["replay_bytes"] =
        replay ? static_cast<double>(battle::ReplayFile::Encode(*replay).size()) : 0;
}
BENCHMARK(BM_Replay)->Name("Replay")->Unit(benchmark::kMillisecond)->Iterations(1);

// The golden replays in the optimised build: each must verify; the time is the four together.
void BM_GoldenReplays(benchmark::State& state) {
    BattleDriver::LoadTables();
    presentation::PresentationHooks::Uninstall();
    int32_t ticks = 0;
    for (auto _ : state) {
        ticks = 0;
        for (const auto& entry : std::filesystem::directory_iterator(GOLDEN_REPLAYS_DIR)) {
            if (entry.path().extension() != battle::ReplayFile::EXTENSION) continue;
            const battle::ReplayVerdict verdict =
                battle::ReplayPlayback::Verify(battle::ReplayFile::Read(entry.path()));
            if (!verdict.Verified()) {
                state.SkipWithError((entry.path().filename().string() + " " + verdict.Describe()).c_str());
                return;
            }
            ticks += verdict.ticks;
        }
    }
    state.counters["ticks"] = ticks;
}
BENCHMARK(BM_GoldenReplays)->Name("GoldenReplays")->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
