/*
 * Fills one process-wide state with the bytes of the files listed in tools::kDataFiles, then feeds
 * them to the game's managers. The set is taken whole from one source, so tables of two origins
 * are not mixed. The loaders run in a fixed order, and the accessors hand out references into the
 * same state, so they are of use only after LoadOnce().
 */
#include "FuzzTables.h"

#include <fmt/format.h>

#include <map>
#include <stdexcept>

#include "ai/AINameManager.h"
#include "ai/E2WarCampaignManger.h"
#include "ai/FormationAIDataManager.h"
#include "battle/BulletsManager.h"
#include "core/MyRandom.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "platform/Resources.h"
#include "presentation/WarParticleManager.h"
#include "tools/DataBuild.h"

namespace fuzz {
namespace {

struct Loaded {
    bool done = false;
    std::map<tools::DataFileKind, std::vector<uint8_t>> files;
    std::string origin;
};

Loaded& State() {
    static Loaded state;
    return state;
}

// Gathers into a local map and moves it into the state after the last file, so one missing file
// returns false and leaves the state untouched.
bool ReadBuiltFiles(Loaded& state) {
    auto& resources = platform::Resources::Instance();
    std::map<tools::DataFileKind, std::vector<uint8_t>> files;
    for (const auto& info : tools::kDataFiles) {
        auto bytes = resources.LoadBytes(fmt::format("DB/{}", info.name));
        if (!bytes) return false;
        files[info.kind] = std::move(*bytes);
    }
    state.files = std::move(files);
    state.origin = (resources.Root() / "DB").string();
    return true;
}

void BuildInMemory(Loaded& state) {
    tools::DataBuild build(GAME_CONTENT_DIR);
    if (!build.Run()) {
        std::string errors;
        for (const auto& error : build.Errors()) errors += "\n  " + error;
        throw std::runtime_error(
            fmt::format("fuzz tables: the data build of {} failed:{}", GAME_CONTENT_DIR, errors));
    }
    state.files.clear();
    for (const auto& file : build.Files()) state.files[file.kind] = file.bytes;
    state.origin = fmt::format("{} (built in memory)", GAME_CONTENT_DIR);
}

}  // namespace

void FuzzTables::LoadOnce() {
    Loaded& state = State();
    if (state.done) return;
    if (!ReadBuiltFiles(state)) BuildInMemory(state);
    using tools::DataFileKind;
    // The spelled-out return type keeps this a reference into the map; a deduced one would copy
    // the whole file.
    auto bytes = [&](DataFileKind kind) -> const std::vector<uint8_t>& { return state.files.at(kind); };
    data::TroopsManager::Instance().LoadDatas(bytes(DataFileKind::TI));
    data::WarBaseManager::Instance().LoadDatas(bytes(DataFileKind::WB));
    data::FormationManager::Instance().LoadDatas(bytes(DataFileKind::F));
    ai::FormationAIDataManager::Instance().LoadData(bytes(DataFileKind::FAI));
    const std::vector<int32_t> seeds = core::MyRandom::ReadSeeds(bytes(DataFileKind::RS), "DB/RS");
    core::MyRandom::SetSeeds(seeds);
    presentation::WarParticleManager::Instance().LoadParticleDatas(bytes(DataFileKind::WP));
    battle::BulletsManager::Instance().LoadDatas(bytes(DataFileKind::BL));
    ai::E2WarCampaignManger::Instance().LoadData(bytes(DataFileKind::CD));
    ai::AINameManager::Instance().LoadData(bytes(DataFileKind::N));
    // Set last: if a loader throws, the next call starts again from reading the files.
    state.done = true;
}

const std::vector<uint8_t>& FuzzTables::FileBytes(tools::DataFileKind kind) {
    // at() throws std::out_of_range while nothing is loaded.
    return State().files.at(kind);
}

const std::string& FuzzTables::Origin() {
    return State().origin;
}

}  // namespace fuzz
