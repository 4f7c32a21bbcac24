/*
 * Installs the game on a ready engine, loads the start-up scene and drives the frame loop to an
 * exit status. Each frame runs the engine first, then the autoplay and the driver when there are
 * any, and then looks at the launcher. A driven run ends through the driver's status, a plain
 * headless run through the launcher's outcome, and a windowed run when the engine stops giving
 * frames.
 */
#include "app/Launch.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <optional>
#include <string>

#include "app/Autoplay.h"
#include "app/DriverScript.h"
#include "app/GameDriver.h"
#include "app/GameLoader.h"
#include "app/GameScenes.h"
#include "battle/war/WarManager.h"
#include "core/CoreComponents.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "presentation/PresentationHooks.h"
#include "screens/UIManager.h"
#include "screens/WarWiring.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// "Launch done in 123.4 ms over 29 frames (step work 80.1 ms; slowest: 18 12.0 ms, ...)".
std::string LaunchSummary(const GameLoader& loader, double wallMs, long long frames) {
    // Sorts step indices instead of the times, so that each time keeps its step number. Times of
    // 5, 12 and 3 ms give the order 1, 0, 2, and the text names step 1 first. The step work is
    // their sum, 20 ms, while the wall time also counts what passed between steps.
    const auto& ms = loader.StepMilliseconds();
    std::vector<int> order(ms.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return ms[a] > ms[b]; });
    std::string slowest;
    for (size_t i = 0; i < 5 && i < order.size(); ++i)
        slowest += fmt::format("{}step {} {:.1f} ms", i == 0 ? "" : ", ", order[i], ms[order[i]]);
    return fmt::format("Launch done in {:.1f} ms over {} frames (step work {:.1f} ms; slowest: {})", wallMs,
                       frames, std::accumulate(ms.begin(), ms.end(), 0.0), slowest);
}

}  // namespace

void InstallGame(platform::Engine& engine) {
    // The window manager before anything else: its root hands out each frame's input first.
    screens::UIManager::Create(engine.Scene());
    core::RegisterCoreComponents();
    presentation::PresentationHooks::RegisterComponentTypes();
    // The battle's hooks into the layers above it, and the battle scene "War".
    screens::WarWiring::Install(engine.Scene());
    GameScenes::Register(engine.Scene());
}

int RunGame(platform::Engine& engine, const PlayOptions& options) {
    std::printf("Loading the game data from %s\n", platform::Resources::Instance().Root().c_str());
    std::fflush(stdout);
    InstallGame(engine);
    std::optional<GameDriver> driver;
    // A driver is also made when only screens are wanted; it then has no steps and does not decide
    // when the run ends.
    if (options.Driven() || !options.screensDir.empty()) {
        std::vector<DriverStep> steps;
        try {
            if (!options.script.empty()) steps = DriverScript::Load(options.script);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "error: %s\n", e.what());
            // Status 2 marks a script that cannot be read or a step that fails, apart from the 1
            // of a failed launch.
            return 2;
        }
        driver.emplace(engine, std::move(steps), options.screensDir);
        // Lets the driver ask for the war's state by name; the answer is empty while no war
        // manager exists.
        driver->SetWarStateProbe([] {
            const battle::WarManager* war = battle::WarManager::Instance();
            return war != nullptr ? std::string(core::FSMStateName(war->State())) : std::string();
        });
    }
    std::optional<Autoplay> autoplay;
    // Dereferencing the driver is sound here: autoplay makes Driven() true, which created it
    // above.
    if (options.autoplay) autoplay.emplace(engine, *driver);

    const auto start = Clock::now();
    engine.Scene().LoadSceneNow(GameScenes::START_SCENE);
    const bool headless = engine.Kind() != platform::BackendKind::Window;
    bool reported = false;
    int64_t frames = 0;
    while (engine.RunFrame()) {
        ++frames;
        if (driver) {
            // The autoplay acts before the driver, so the driver's status below already takes in
            // what it did this frame.
            if (autoplay) autoplay->AfterFrame();
            const GameDriver::Status status = driver->AfterFrame();
            if (status == GameDriver::Status::FAILED) {
                std::fprintf(stderr, "error: %s\n", driver->Error().c_str());
                return 2;
            }
            // With autoplay, a driver out of steps is not the end: the loop goes on until the
            // session is finished too, and the session supplies the status.
            if (status == GameDriver::Status::DONE && options.Driven() && (!autoplay || autoplay->Finished()))
                return autoplay ? autoplay->ExitStatus() : 0;
        }
        const GameLoader* loader = GameLoader::Instance();
        if (loader == nullptr) continue;
        if (loader->LaunchFailed() && !reported) {
            // The launcher logged it; said once more where the load log is off.
            if (!platform::IsLogCategoryEnabled(platform::LogCategory::Load))
                std::fprintf(stderr, "%s\n", loader->Failure().c_str());
            // One flag serves failure and success, so a launch is reported once and a failed one
            // gets no summary.
            reported = true;
            // Recorded before the headless return, which would otherwise end the run without a
            // picture of the failure.
            if (driver) driver->RecordScreen("LaunchFailed");
            if (headless) return 1;
        }
        // A launch that stops at a dialog counts as done as well, since it would wait there for a
        // player.
        if ((loader->HandedOver() || loader->WaitsOnADialog()) && !reported) {
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::printf("%s\n", LaunchSummary(*loader, ms, frames).c_str());
            std::fflush(stdout);
            reported = true;
            if (headless && !options.Driven()) return 0;
        }
    }
    // Reached when the engine ends the loop, as on closing the window; a launch that failed
    // earlier still gives status 1.
    return GameLoader::Instance() != nullptr && GameLoader::Instance()->LaunchFailed() ? 1 : 0;
}

}  // namespace app
