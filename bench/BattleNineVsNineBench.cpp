// A whole battle of nine formations a side at level index 8, both sides under a side AI, run by
// the battle driver headless without frame pacing: the tick work per tick (median, worst), its
// ratio to real time (5 ticks a second), the process's peak memory and the heap allocations the
// running battle makes. Then the presentation's per-frame rebuild (unit meshes and particle
// layers) at that battle's busiest frame. Budgets: median <= 100 us, worst < 1 ms, rebuild < 2 ms,
// peak memory < 256 MB, no allocation per unit per tick. Run with `./game bench BattleNineVsNine`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/FormationManager.h"
#include "battle/SubFormation.h"
#include "battle/Troop.h"
#include "counting/AllocationCount.h"
#include "platform/Profile.h"
#include "presentation/PresentationHooks.h"
#include "presentation/UnitTexAnimManager.h"
#include "presentation/WarParticleManager.h"
#include "support/BattleDriver.h"
#include "support/PresentationTables.h"

namespace {

using testsupport::BattleDriver;
using testsupport::BattleSetup;
using Clock = std::chrono::steady_clock;

// Deployment and the first contacts fill the pools and lists; allocations are counted after it.
constexpr int32_t WARM_UP_TICKS = 20;
constexpr double REAL_TIME_US_PER_TICK = 200000.0;

BattleSetup NineVsNine(bool headless) {
    BattleSetup setup;
    setup.playerArmy = BattleDriver::Army(9, 8, 0, 0);
    setup.opponentArmy = BattleDriver::Army(9, 8, 5, 2);
    setup.startIndex = 0;
    setup.engineSeed = 99;
    setup.playerSideAI = true;
    setup.headless = headless;
    setup.frameTime = headless ? 0.2f : 1.0f / 60.0f;
    setup.recordDigests = false;
    return setup;
}

// The process's resident high-water mark in MB, or -1 where /proc is not readable.
double PeakResidentMB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1.0;
    char line[256];
    double kb = -1.0;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::atof(line + 6);
    std::fclose(status);
    return kb < 0.0 ? -1.0 : kb / 1024.0;
}

int32_t LiveUnits() {
    int32_t units = 0;
    for (const battle::Formation* formation : battle::FormationManager::Instance().formationsList) {
        if (formation->IsEnd()) continue;
        ++units;
        for (const auto* sub : formation->subFormations)
            for (const battle::Troop* troop : sub->troopArray)
                if (troop != nullptr && !troop->IsDead()) ++units;
    }
    return units;
}

// One headless battle, tick by tick: per-tick times and the allocations after the warm-up.
struct TickStats {
    std::vector<double> tickUs;
    int32_t ticks = 0;
    uint64_t allocations = 0;
    int64_t unitTicks = 0;
    int32_t countedTicks = 0;
    int32_t allocatingTicks = 0;
    double AllocsPerTick() const {
        return countedTicks > 0 ? static_cast<double>(allocations) / countedTicks : 0.0;
    }
};

TickStats RunHeadless(const BattleSetup& setup, benchmark::State* timed) {
    TickStats stats;
    BattleDriver driver(setup);
    driver.Load();
    if (timed != nullptr) timed->ResumeTiming();
    bool running = true;
    while (running) {
        const uint64_t allocationsBefore = testsupport::AllocationCount();
        const auto start = Clock::now();
        running = driver.Tick();
        const auto end = Clock::now();
        const uint64_t made = testsupport::AllocationCount() - allocationsBefore;
        stats.tickUs.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        if (driver.CompletedTick() > WARM_UP_TICKS) {
            stats.allocations += made;
            stats.allocatingTicks += made > 0 ? 1 : 0;
            ++stats.countedTicks;
            stats.unitTicks += LiveUnits();
        }
    }
    if (timed != nullptr) timed->PauseTiming();
    stats.ticks = driver.CompletedTick();
    driver.Clear();
    return stats;
}

void BM_BattleNineVsNine(benchmark::State& state) {
    BattleDriver::LoadTables();
    presentation::PresentationHooks::Uninstall();
    TickStats stats;
    for (auto _ : state) {
        state.PauseTiming();
        platform::Profiler::ResetAll();
        stats = RunHeadless(NineVsNine(true), &state);
        state.ResumeTiming();
    }
    // With PROFILE_SCOPE compiled in (./game bench --profile), the last battle's hot paths:
    // microseconds per tick spent in each, and calls per tick.
    if constexpr (platform::PROFILE_ENABLED) {
        for (const platform::ProfileCounter* counter : platform::Profiler::Counters()) {
            if (counter->calls == 0 || stats.ticks == 0) continue;
            const std::string name(counter->name);
            state.counters["prof_" + name + "_us_per_tick"] =
                static_cast<double>(counter->totalNanoseconds) / 1000.0 / stats.ticks;
            state.counters["prof_" + name + "_calls_per_tick"] =
                static_cast<double>(counter->calls) / stats.ticks;
        }
    }
    // The same battle with three formations a side: allocations that grow with the units would
    // show as a higher rate in the bigger battle.
    BattleSetup small = NineVsNine(true);
    small.playerArmy.resize(3);
    small.opponentArmy.resize(3);
    const TickStats smallStats = RunHeadless(small, nullptr);

    std::vector<double> sorted = stats.tickUs;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    const double worst = sorted.empty() ? 0.0 : sorted.back();
    double total = 0.0;
    for (double us : stats.tickUs) total += us;
    state.counters["ticks"] = stats.ticks;
    state.counters["ticks_per_s"] =
        total > 0.0 ? static_cast<double>(stats.tickUs.size()) * 1e6 / total : 0.0;
    state.counters["us_per_tick_median"] = median;
    state.counters["us_per_tick_worst"] = worst;
    state.counters["x_real_time_median"] = median > 0.0 ? REAL_TIME_US_PER_TICK / median : 0.0;
    state.counters["x_real_time_worst"] = worst > 0.0 ? REAL_TIME_US_PER_TICK / worst : 0.0;
    state.counters["peak_rss_MB"] = PeakResidentMB();
    state.counters["allocs_after_warmup"] = static_cast<double>(stats.allocations);
    state.counters["allocating_ticks"] = stats.allocatingTicks;
    state.counters["allocs_per_tick"] = stats.AllocsPerTick();
    state.counters["allocs_per_unit_tick"] =
        stats.unitTicks > 0 ? static_cast<double>(stats.allocations) / static_cast<double>(stats.unitTicks)
                            : 0.0;
    state.counters["allocs_per_tick_3v3"] = smallStats.AllocsPerTick();
}
BENCHMARK(BM_BattleNineVsNine)->Name("BattleNineVsNine")->Unit(benchmark::kMillisecond)->Iterations(3);

int32_t DrawnEffects() {
    using Layer = presentation::WarParticleManager::Layer;
    int32_t drawn = 0;
    for (Layer layer : {Layer::FLOOR, Layer::MID, Layer::CEILING})
        drawn += presentation::WarParticleManager::Instance().LayerParticles(layer).size;
    return drawn;
}

// The same battle drawn at 60 frames a second; the rebuild is timed at the frame with the most
// live unit controllers plus drawn effects, found by a first pass.
void BM_BattleNineVsNinePresentationRebuild(benchmark::State& state) {
    BattleDriver::LoadTables();
    testsupport::LoadPresentationTables();
    presentation::PresentationHooks::Install();
    auto& anims = presentation::UnitTexAnimManager::Instance();
    auto& particles = presentation::WarParticleManager::Instance();
    auto load = [&] { return anims.ControllersInUse() + DrawnEffects(); };

    int32_t peakFrame = 0;
    int32_t peakLoad = -1;
    {
        BattleDriver scout(NineVsNine(false));
        scout.onFrameDone = [&] {
            if (load() > peakLoad) {
                peakLoad = load();
                peakFrame = scout.Frames();
            }
        };
        scout.Run();
    }

    BattleDriver driver(NineVsNine(false));
    driver.Load();
    while (driver.Frames() < peakFrame && driver.Frame()) {
    }
    const int32_t units = anims.ControllersInUse();
    const int32_t effects = DrawnEffects();
    const uint64_t allocationsBefore = testsupport::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        anims.Update_PerFrame();
        particles.UpdateParticles_PerFrame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(testsupport::AllocationCount() - allocationsBefore) /
        static_cast<double>(std::max<int64_t>(frames, 1));
    state.counters["peak_frame"] = peakFrame;
    state.counters["peak_tick"] = driver.CompletedTick();
    state.counters["unit_controllers"] = units;
    state.counters["effects_drawn"] = effects;
    driver.Clear();
    presentation::PresentationHooks::Uninstall();
}
BENCHMARK(BM_BattleNineVsNinePresentationRebuild)
    ->Name("BattleNineVsNinePresentationRebuild")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
