#include "app/Launch.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>

#include "app/GameLoader.h"
#include "app/GameScenes.h"
#include "core/CoreComponents.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "presentation/PresentationHooks.h"
#include "screens/UIManager.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

// "Launch done in 123.4 ms over 29 frames (step work 80.1 ms; slowest: 18 12.0 ms, ...)".
std::string LaunchSummary(const GameLoader& loader, double wallMs, long long frames) {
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
    presentation::PresentationHooks::Install();
    GameScenes::Register(engine.Scene());
}

int RunGame(platform::Engine& engine) {
    std::printf("Loading the game data from %s\n", platform::Resources::Instance().Root().c_str());
    std::fflush(stdout);
    InstallGame(engine);
    const auto start = Clock::now();
    engine.Scene().LoadSceneNow(GameScenes::START_SCENE);
    const bool headless = engine.Kind() != platform::BackendKind::Window;
    bool reported = false;
    int64_t frames = 0;
    while (engine.RunFrame()) {
        ++frames;
        const GameLoader* loader = GameLoader::Instance();
        if (loader == nullptr) continue;
        if (loader->LaunchFailed() && !reported) {
            // The launcher logged it; said once more where the load log is off.
            if (!platform::IsLogCategoryEnabled(platform::LogCategory::Load))
                std::fprintf(stderr, "%s\n", loader->Failure().c_str());
            reported = true;
            if (headless) return 1;
        }
        if (loader->HandedOver() && !reported) {
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::printf("%s\n", LaunchSummary(*loader, ms, frames).c_str());
            std::fflush(stdout);
            reported = true;
            if (headless) return 0;
        }
    }
    return GameLoader::Instance() != nullptr && GameLoader::Instance()->LaunchFailed() ? 1 : 0;
}

}  // namespace app
