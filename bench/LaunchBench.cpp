// Launch to the main menu through the real steps: the game binary run headless (offscreen
// rendering where EGL works) for a returning player, until the main menu scene is up. Reports
// the launcher's own figure (from the start-up scene to handing over to the main menu) and the
// whole process. Budget: under a second with the stand-in art.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/Storage.h"
#include "progress/GameUser.h"
#include "progress/UserInfos.h"

namespace {

namespace fs = std::filesystem;

void BM_LaunchToMainMenu(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("launch-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        platform::Storage store(dir / "data" / platform::Storage::FILE_NAME);
        progress::GameUser::SetStorage(&store);
        progress::UserInfos user;
        user.LoadDatas();
        user.FinishTutorial(progress::TutorialStep::WAR_TUTORIAL);
        (void)user.Save();
        progress::GameUser::SetStorage(nullptr);
    }
    std::ofstream(dir / "script.json")
        << R"([{"step": "waitUntil", "scene": "WarSceneSelect", "frames": 100}])";
    const std::string command = std::string(GAME_BINARY) + " --headless --data-dir " +
                                (dir / "data").string() + " --script " + (dir / "script.json").string() +
                                " >" + (dir / "out").string() + " 2>/dev/null";
    double launchMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the game did not reach the main menu");
            break;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        std::stringstream out;
        out << std::ifstream(dir / "out").rdbuf();
        std::smatch m;
        const std::string text = out.str();
        if (std::regex_search(text, m, std::regex(R"(Launch done in ([0-9.]+) ms)")))
            launchMs = std::stod(m[1]);
    }
    state.counters["launchMs"] = launchMs;
    fs::remove_all(dir);
}
BENCHMARK(BM_LaunchToMainMenu)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
