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
#include "platform/ResourceManifest.h"
#include "platform/Resources.h"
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

// What the manifest check adds to the launch: reading the manifest and hashing every table it
// lists (the loads above include it). Budget: well under a millisecond.
void BM_CheckTablesAgainstTheManifest(benchmark::State& state) {
    const auto& root = platform::Resources::Instance().Root();
    std::vector<std::vector<uint8_t>> tables;
    for (const char* name : {"TI", "WB", "F", "FAI", "RS", "WP", "BL", "CD", "N"})
        tables.push_back(platform::Resources::Instance().LoadBytes(std::string("DB/") + name).value());
    size_t bytes = 0;
    for (const auto& table : tables) bytes += table.size();
    for (auto _ : state) {
        auto manifest = platform::ResourceManifest::Read(root);
        for (const auto& table : tables) benchmark::DoNotOptimize(platform::Sha256Hex(table));
        benchmark::DoNotOptimize(manifest);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_CheckTablesAgainstTheManifest)->Unit(benchmark::kMicrosecond);

}  // namespace
