// A rendered battle frame of the real game at the battle's peak: the game installed in this
// process on the EGL offscreen backend (llvmpipe here) at 1280 x 720, a returning player with
// nine commanders at the top level in nine slots taps FIGHT on the main menu, and both sides
// fight under side AIs in fixed 0.04-second frames. Every play frame is timed; the peak is the
// stretch of PEAK_FRAMES frames that draws the most triangles (units, bars, effects, the battle
// screen). Over it the benchmark reports the whole frame (the frame's CPU work, then glFinish: the
// software rasteriser's share too), our own code (the frame without the time inside the render
// device's calls), the device's calls and the wait for the rasteriser, the draw calls and the
// allocations the frame makes. Budgets: our code under 2 ms and no
// allocation per frame, the whole frame at 60 fps or better, draw calls a few per troop kind and
// side plus the UI. Run with `./game bench BattleFrameRendered`.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DriverScript.h"
#include "app/GameDriver.h"
#include "app/GameScenes.h"
#include "app/Launch.h"
#include "battle/FormationManager.h"
#include "battle/war/WarManager.h"
#include "core/FSMState.h"
#include "counting/AllocationCount.h"
#include "data/DataLimits.h"
#include "data/WarBaseManager.h"
#include "platform/Audio.h"
#include "platform/Storage.h"
#include "platform/System.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "progress/GameUser.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int W = 1280, H = 720;
// Ten seconds of battle.
constexpr size_t PEAK_FRAMES = 250;
// A battle lasts at most 1050 ticks of five frames.
constexpr int32_t PLAY_FRAME_LIMIT = 1050 * 5 + 50;

struct FrameRecord {
    double frameMs = 0;   // the frame's CPU work and the GPU's finishing it
    double cpuMs = 0;     // Engine::RunFrame
    double deviceMs = 0;  // inside the render device's calls
    int drawCalls = 0;
    int64_t triangles = 0;
    uint64_t allocations = 0;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// A returning player: the war tutorial done, nine slots holding nine commanders at level index 8.
void WriteRecords(const fs::path& dataDir) {
    platform::Storage store(dataDir / platform::Storage::FILE_NAME);
    progress::GameUser::SetStorage(&store);
    progress::UserInfos user;
    user.LoadDatas();
    user.FinishTutorial(progress::TutorialStep::WAR_TUTORIAL);
    (void)user.Save();
    data::WarBaseManager::Instance().LoadDatas();
    const auto& kinds = data::WarBaseManager::Instance().CommanderTypeList();
    progress::UGCInfos ugc;
    ugc.LoadDatas();
    auto& slots = ugc.Dravel();
    while (slots.GetUnlockedSlotCount() < progress::UGCInfos::DRAVEL_SLOT_COUNT) slots.UnlockNewSlot();
    for (int32_t slot = 0; slot < progress::UGCInfos::DRAVEL_SLOT_COUNT && slot < kinds.size; ++slot) {
        auto& commander = ugc.GetFormationInfosByType(kinds[slot]);
        if (!commander.IsUnlocked()) commander.Unlock();
        for (int32_t level = commander.ForLevelIndex(); level < data::MAX_LEVEL_INDEX; ++level)
            commander.IncrForLevel();
        slots.UpdateSlotInfos(slot, kinds[slot]);
    }
    (void)ugc.Save();
    progress::GameUser::SetStorage(nullptr);
}

std::string WarState() {
    const battle::WarManager* war = battle::WarManager::Instance();
    return war != nullptr ? std::string(core::FSMStateName(war->State())) : std::string();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Worst(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

void BM_BattleFrameRendered(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("frame-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    WriteRecords(dir / "data");
    platform::System::SetDataFolder(dir / "data");

    platform::EngineConfig config;
    config.backend = platform::BackendChoice::Headless;
    config.screenWidth = W;
    config.screenHeight = H;
    config.fixedStep = app::DRIVEN_FRAME_STEP;
    platform::Engine engine(config);
    if (engine.Kind() != platform::BackendKind::Headless) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    platform::Audio::Instance().Open(platform::AudioBackend::Null);
    app::InstallGame(engine);
    battle::WarManager::SetPlayerSideAI(true);
    app::GameDriver driver(engine,
                           app::DriverScript::Parse(
                               R"([{"step": "waitUntil", "scene": "WarSceneSelect", "frames": 600},
                                   {"step": "wait", "frames": 5},
                                   {"step": "tap", "path": "UIRoot/UICamera/ContentRoot/UIWarSceneSelect/Bottom/FightBtn"},
                                   {"step": "waitUntil", "warState": "WAR_PLAY", "frames": 600}])",
                               "the frame benchmark"),
                           {});
    driver.SetWarStateProbe(WarState);
    engine.Scene().LoadSceneNow(app::GameScenes::START_SCENE);

    std::vector<FrameRecord> frames;
    frames.reserve(PLAY_FRAME_LIMIT);
    for (auto _ : state) {
        app::GameDriver::Status status = app::GameDriver::Status::RUNNING;
        while (status == app::GameDriver::Status::RUNNING && engine.RunFrame()) status = driver.AfterFrame();
        if (status != app::GameDriver::Status::DONE) {
            state.SkipWithError(("the battle never started: " + driver.Error()).c_str());
            break;
        }
        const platform::Renderer& renderer = engine.GetRenderer();
        while (WarState() == "WAR_PLAY" && frames.size() < static_cast<size_t>(PLAY_FRAME_LIMIT)) {
            const uint64_t allocationsBefore = testsupport::AllocationCount();
            const auto start = Clock::now();
            engine.RunFrame();
            const auto ran = Clock::now();
            const uint64_t allocations = testsupport::AllocationCount() - allocationsBefore;

            glFinish();
            const auto finished = Clock::now();
            const platform::RenderStats& stats = renderer.LastFrameStats();
            frames.push_back({Ms(finished - start), Ms(ran - start),
                              static_cast<double>(stats.deviceNanoseconds) / 1e6, stats.drawCalls,
                              stats.triangles, allocations});
        }
        // The peak: the stretch of frames that draws the most triangles (units, effects, bars).
        size_t peakStart = 0;
        int64_t window = 0, best = -1;
        for (size_t i = 0; i < frames.size(); ++i) {
            window += frames[i].triangles;
            if (i >= PEAK_FRAMES) window -= frames[i - PEAK_FRAMES].triangles;
            if (i + 1 >= PEAK_FRAMES && window > best) {
                best = window;
                peakStart = i + 1 - PEAK_FRAMES;
            }
        }
        const size_t peakEnd = std::min(frames.size(), peakStart + PEAK_FRAMES);
        std::vector<double> frameMs, ownMs, deviceMs, finishMs, drawCalls;
        uint64_t allocations = 0, allocatingFrames = 0;
        for (size_t i = peakStart; i < peakEnd; ++i) {
            frameMs.push_back(frames[i].frameMs);
            ownMs.push_back(frames[i].cpuMs - frames[i].deviceMs);
            deviceMs.push_back(frames[i].deviceMs);
            finishMs.push_back(frames[i].frameMs - frames[i].cpuMs);
            drawCalls.push_back(frames[i].drawCalls);
            allocations += frames[i].allocations;
            allocatingFrames += frames[i].allocations > 0 ? 1 : 0;
        }
        uint64_t playAllocatingFrames = 0;
        for (const FrameRecord& frame : frames) playAllocatingFrames += frame.allocations > 0 ? 1 : 0;
        const double count = static_cast<double>(std::max<size_t>(1, peakEnd - peakStart));
        state.SetIterationTime(Median(frameMs) / 1000.0);
        state.counters["frame_ms_median"] = Median(frameMs);
        state.counters["frame_ms_worst"] = Worst(frameMs);
        state.counters["fps_median"] = Median(frameMs) > 0 ? 1000.0 / Median(frameMs) : 0.0;
        state.counters["own_ms_median"] = Median(ownMs);
        state.counters["own_ms_worst"] = Worst(ownMs);
        state.counters["device_ms_median"] = Median(deviceMs);
        state.counters["finish_ms_median"] = Median(finishMs);
        state.counters["draw_calls_median"] = Median(drawCalls);
        state.counters["draw_calls_worst"] = Worst(drawCalls);
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / count;
        state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
        state.counters["play_frames"] = static_cast<double>(frames.size());
        state.counters["play_allocating_frames"] = static_cast<double>(playAllocatingFrames);
        state.counters["peak_first_frame"] = static_cast<double>(peakStart);
        state.counters["peak_triangles"] = static_cast<double>(best) / count;
    }
    platform::Audio::Instance().Close();
    fs::remove_all(dir);
}
BENCHMARK(BM_BattleFrameRendered)
    ->Name("BattleFrameRendered")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

}  // namespace
