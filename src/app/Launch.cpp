#include "app/Launch.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/AINameManager.h"
#include "ai/E2WarCampaignManger.h"
#include "ai/FormationAIDataManager.h"
#include "battle/BulletsManager.h"
#include "core/MyRandom.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Status.h"
#include "platform/runtime/Engine.h"
#include "presentation/E2AudioController.h"
#include "presentation/WarParticleManager.h"
#include "progress/AdsManager.h"
#include "progress/GameUser.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"
#include "screens/UIGameLoader.h"
#include "screens/UIManager.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t TOTAL_STEPS = 27;

struct LoadedTable {
    const char* name;
    int32_t count;
};

// One row of the launch table. The work a step cannot do yet, because its subsystem is not in
// the game, is named in `notBuilt` and reported, not pretended; a step may have both.
struct LaunchStep {
    const char* steps;
    const char* what;
    std::function<void(std::vector<LoadedTable>&)> load;
    const char* logLine;
    const char* notBuilt = nullptr;
};

// The start-up window, from step 0 on.
screens::UIGameLoader* uiGameLoader = nullptr;

void Require(const platform::Status& status, const char* what) {
    if (!status) throw std::runtime_error(fmt::format("{}: {}", what, status.Message()));
}

std::vector<LaunchStep> LaunchSteps() {
    return {
        {"0", "the loading window",
         [](std::vector<LoadedTable>&) {
             screens::UIManager* manager = screens::UIManager::Instance();
             uiGameLoader =
                 manager != nullptr
                     ? manager->CreateAndShowWindow<screens::UIGameLoader>(screens::UIGameLoader::WND_NAME)
                     : nullptr;
             if (uiGameLoader == nullptr) throw std::runtime_error("no start-up window \"UIGameLoader\"");
         },
         nullptr},
        {"1", "the user and progress records, the rewarded-advert service",
         [](std::vector<LoadedTable>&) {
             progress::UserInfos::Instance();
             progress::UGCInfos::Instance();
             progress::AdsManager::Instance().Init();
         },
         nullptr, "localisation from the system language"},
        {"2", "troop data DB/TI, commander data DB/WB",
         [](std::vector<LoadedTable>& out) {
             data::TroopsManager::Instance().LoadDatas();
             out.push_back({"TI", data::TroopsManager::Instance().TroopTypeList().size});
             data::WarBaseManager::Instance().LoadDatas();
             out.push_back({"WB", data::WarBaseManager::Instance().CommanderTypeList().size});
         },
         "Loaded - Units Data"},
        {"3", "formation data DB/F, formation AI data DB/FAI",
         [](std::vector<LoadedTable>& out) {
             data::FormationManager::Instance().LoadDatas();
             out.push_back({"F", data::FormationManager::Instance().FormationDataList().size});
             ai::FormationAIDataManager::Instance().LoadData();
             out.push_back({"FAI", ai::FormationAIDataManager::Instance().GetAIGroupTypeList().size});
         },
         "Loaded - Form Data"},
        {"4", "random table DB/RS, particle data DB/WP",
         [](std::vector<LoadedTable>& out) {
             core::MyRandom::LoadSeeds();
             out.push_back({"RS", core::MyRandom::SeedCount()});
             presentation::WarParticleManager::Instance().LoadDatas();
             out.push_back({"WP", presentation::WarParticleManager::Instance().ParticleDataCount()});
         },
         "Loaded - WP Data"},
        {"5", "bullet data DB/BL",
         [](std::vector<LoadedTable>& out) {
             battle::BulletsManager::Instance().LoadDatas();
             out.push_back({"BL", battle::BulletsManager::Instance().BulletDataCount()});
         },
         nullptr},
        {"6-11", "animation atlas groups 1 to 6", nullptr, nullptr,
         "animation atlas groups DB/TAT_1 .. DB/TAT_6"},
        {"12-17", "animation atlas groups 7 to 18", nullptr, nullptr,
         "animation atlas groups DB/TAT_7 .. DB/TAT_18"},
        {"18-20", "unit icon groups", nullptr, nullptr, "unit icon groups DB/UID_1 .. DB/UID_3"},
        {"21", "commander models", nullptr, nullptr, "the commander model table"},
        {"22", "formation icons", nullptr, nullptr, "the formation icons"},
        {"23", "campaign data DB/CD",
         [](std::vector<LoadedTable>& out) {
             ai::E2WarCampaignManger::Instance().LoadData();
             out.push_back({"CD", ai::E2WarCampaignManger::Instance().TotalCampaignsCount()});
         },
         "Loaded - Camp"},
        {"24", "the user record, then the progress record",
         [](std::vector<LoadedTable>&) {
             progress::UserInfos::Instance().LoadDatas();
             progress::UGCInfos::Instance().LoadDatas();
         },
         "Loaded - UGC"},
        {"25", "the audio controller",
         [](std::vector<LoadedTable>&) { presentation::E2AudioController::CreateE2AudioCtrlInstance(); },
         nullptr},
        {"26", "opponent names DB/N",
         [](std::vector<LoadedTable>& out) {
             ai::AINameManager::Instance().LoadData();
             out.push_back({"N", ai::AINameManager::Instance().AINamesList().size});
         },
         "Loaded - AINa"},
        {"27", "saving the user record, then the progress record",
         [](std::vector<LoadedTable>&) {
             Require(progress::UserInfos::Instance().Save(), "saving the user record");
             Require(progress::UGCInfos::Instance().Save(), "saving the progress record");
         },
         nullptr, "unloading unreferenced assets"},
    };
}

// The step the bar shows once a row is done: the last step of "6-11" is 11; step 0 shows nothing.
int32_t LastStepOf(const char* steps) {
    const std::string text(steps);
    const size_t dash = text.find('-');
    return std::stoi(dash == std::string::npos ? text : text.substr(dash + 1));
}

}  // namespace

int RunLaunch(platform::Engine& engine) {
    std::printf("Loading the game data from %s\n", platform::Resources::Instance().Root().c_str());
    std::fflush(stdout);
    // The window manager before anything else: its root hands out each frame's input first.
    screens::UIManager::Create(engine.Scene());
    std::vector<LoadedTable> loaded;
    std::vector<std::string> notBuilt;
    double loadMs = 0;
    for (const auto& step : LaunchSteps()) {
        if (step.notBuilt != nullptr) {
            std::printf("Step %s of %d: %s: not built yet\n", step.steps, TOTAL_STEPS, step.notBuilt);
            std::fflush(stdout);  // keeps the order with the log lines, which go to stderr
            notBuilt.push_back(step.steps);
        }
        if (step.load) {
            auto start = Clock::now();
            try {
                step.load(loaded);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "Launch failed at step %s of %d (%s): %s\n", step.steps, TOTAL_STEPS,
                             step.what, e.what());
                return 1;
            }
            loadMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (step.logLine != nullptr) platform::Log(platform::LogCategory::Load, "{}", step.logLine);
        }
        if (const int32_t last = LastStepOf(step.steps); last > 0 && uiGameLoader != nullptr)
            uiGameLoader->UpdateLoadingProgress(static_cast<float>(last) / static_cast<float>(TOTAL_STEPS));
        // One row per rendered frame, so the bar moves while the tables load.
        if (!engine.RunFrame()) {
            std::fprintf(stderr, "Launch stopped at step %s of %d: the window was closed\n", step.steps,
                         TOTAL_STEPS);
            return 1;
        }
    }

    progress::GameUser::ReportStoreSetAside();

    std::string counts;
    for (const auto& table : loaded)
        counts += fmt::format("{}{} {}", counts.empty() ? "" : ", ", table.name, table.count);
    std::printf(
        "Launch done in %.2f ms: loaded %zu data tables (%s), loaded and saved the user and progress "
        "records; "
        "%zu steps not built yet or only in part (%s)\n",
        loadMs, loaded.size(), counts.c_str(), notBuilt.size(),
        fmt::format("{}", fmt::join(notBuilt, ", ")).c_str());
    std::fflush(stdout);
    // What follows the launch (the main menu, or the first battle) is not in the game yet; in a
    // window the finished start-up screen stays up until the player closes it.
    if (engine.Kind() == platform::BackendKind::Window) engine.Run();
    return 0;
}

}  // namespace app
