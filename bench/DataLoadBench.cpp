// Loading every data table the way the launch does, in its order, from the built resources
// ($GAME_RESOURCES). Budget: the whole content in well under 20 ms.
#include <benchmark/benchmark.h>

#include "ai/AINameManager.h"
#include "ai/E2WarCampaignManger.h"
#include "ai/FormationAIDataManager.h"
#include "battle/BulletsManager.h"
#include "core/MyRandom.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "presentation/WarParticleManager.h"

namespace {

// The data-table steps of the launch (steps 2, 3, 4, 5, 23 and 26), in their order.
void LoadEveryTable() {
    data::TroopsManager::Instance().LoadDatas();
    data::WarBaseManager::Instance().LoadDatas();
    data::FormationManager::Instance().LoadDatas();
    ai::FormationAIDataManager::Instance().LoadData();
    core::MyRandom::LoadSeeds();
    presentation::WarParticleManager::Instance().LoadDatas();
    battle::BulletsManager::Instance().LoadDatas();
    ai::E2WarCampaignManger::Instance().LoadData();
    ai::AINameManager::Instance().LoadData();
}

void BM_LoadEveryTable(benchmark::State& state) {
    for (auto _ : state) {
        LoadEveryTable();
        benchmark::ClobberMemory();
    }
    state.counters["tables"] = 9;
    state.counters["levels"] = ai::E2WarCampaignManger::Instance().TotalCampaignsCount();
    state.counters["randomValues"] = core::MyRandom::SeedCount();
}
BENCHMARK(BM_LoadEveryTable)->Unit(benchmark::kMillisecond);

}  // namespace
