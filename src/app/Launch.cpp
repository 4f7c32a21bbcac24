#include "app/Launch.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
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
#include "presentation/WarParticleManager.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t TOTAL_STEPS = 27;

struct LoadedTable {
    const char* name;
    int32_t count;
};

// One row of the launch table. A step without `load` belongs to a subsystem that is not in the
// game yet; it is reported, not pretended.
struct LaunchStep {
    const char* steps;
    const char* what;
    std::function<void(std::vector<LoadedTable>&)> load;
    const char* logLine;
};

std::vector<LaunchStep> LaunchSteps() {
    return {
        {"0", "the loading window \"UIGameLoader\"", nullptr, nullptr},
        {"1", "fetching the user and progress records, localisation, the rewarded-advert service", nullptr,
         nullptr},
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
        {"6-11", "animation atlas groups DB/TAT_1 .. DB/TAT_6", nullptr, nullptr},
        {"12-17", "animation atlas groups DB/TAT_7 .. DB/TAT_18", nullptr, nullptr},
        {"18-20", "unit icon groups DB/UID_1 .. DB/UID_3", nullptr, nullptr},
        {"21", "commander model table", nullptr, nullptr},
        {"22", "formation icons", nullptr, nullptr},
        {"23", "campaign data DB/CD",
         [](std::vector<LoadedTable>& out) {
             ai::E2WarCampaignManger::Instance().LoadData();
             out.push_back({"CD", ai::E2WarCampaignManger::Instance().TotalCampaignsCount()});
         },
         "Loaded - Camp"},
        {"24", "loading the user and progress records", nullptr, nullptr},
        {"25", "audio controller", nullptr, nullptr},
        {"26", "opponent names DB/N",
         [](std::vector<LoadedTable>& out) {
             ai::AINameManager::Instance().LoadData();
             out.push_back({"N", ai::AINameManager::Instance().AINamesList().size});
         },
         "Loaded - AINa"},
        {"27", "unloading unused assets, saving the user and progress records", nullptr, nullptr},
    };
}

}  // namespace

int RunLaunch() {
    std::printf("Loading the game data from %s\n", platform::Resources::Instance().Root().c_str());
    std::vector<LoadedTable> loaded;
    std::vector<std::string> notBuilt;
    double loadMs = 0;
    for (const auto& step : LaunchSteps()) {
        if (!step.load) {
            std::printf("Step %s of %d: %s: not built yet\n", step.steps, TOTAL_STEPS, step.what);
            std::fflush(stdout);  // keeps the order with the log lines, which go to stderr
            notBuilt.push_back(step.steps);
            continue;
        }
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

    std::string counts;
    for (const auto& table : loaded)
        counts += fmt::format("{}{} {}", counts.empty() ? "" : ", ", table.name, table.count);
    std::printf("Launch done: loaded %zu data tables in %.2f ms (%s); %zu steps not built yet (%s)\n",
                loaded.size(), loadMs, counts.c_str(), notBuilt.size(),
                fmt::format("{}", fmt::join(notBuilt, ", ")).c_str());
    return 0;
}

}  // namespace app
