#include "presentation/WarParticleManager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/DataError.h"
#include "data/KeyedTableFile.h"
#include "platform/Log.h"

namespace presentation {
WarParticleManager& WarParticleManager::Instance() {
    static WarParticleManager instance;
    return instance;
}

std::vector<WarParticleData> WarParticleManager::ReadRecords(std::span<const uint8_t> bytes,
                                                             const std::string& source) {
    return data::ReadKeyedRecords<WarParticleData>(bytes, source, "MType",
                                                   [](const WarParticleData& r) { return r.MType; });
}

std::vector<uint8_t> WarParticleManager::WriteRecords(std::span<const WarParticleData> records,
                                                      const std::string& source) {
    return data::WriteKeyedRecords<WarParticleData>(records, source, "MType",
                                                    [](const WarParticleData& r) { return r.MType; });
}

void WarParticleManager::LoadParticleDatas() {
    LoadParticleDatas(data::LoadDataFileBytes(WAR_PARTICLES_DATA_PATH), WAR_PARTICLES_DATA_PATH);
}

void WarParticleManager::LoadParticleDatas(std::span<const uint8_t> bytes, const std::string& source) {
    std::vector<WarParticleData> records = ReadRecords(bytes, source);
    std::map<data::WarParticleType, std::shared_ptr<const WarParticleData>> dict;
    for (auto& record : records) {
        const auto key = record.MType;
        dict.emplace(key, std::make_shared<const WarParticleData>(std::move(record)));
    }
    particleDataDict = std::move(dict);
    platform::Log(platform::LogCategory::Load, "Loaded - Particles Data ({} effects)",
                  particleDataDict.size());
}

const WarParticleData& WarParticleManager::GetParticleData(data::WarParticleType particleType) const {
    auto it = particleDataDict.find(particleType);
    if (it == particleDataDict.end())
        throw std::out_of_range(fmt::format("{}: no effect record for {}", WAR_PARTICLES_DATA_PATH,
                                            data::EnumLabel(particleType)));
    return *it->second;
}

}  // namespace presentation
