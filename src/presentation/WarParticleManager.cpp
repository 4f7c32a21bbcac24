#include "presentation/WarParticleManager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/DataError.h"
#include "data/KeyedTableFile.h"
#include "platform/Log.h"

namespace presentation {
namespace {

std::string TypeLabel(data::WarParticleType type) {
    std::string_view name = data::EnumName(type);
    return name.empty() ? std::to_string(data::EnumValue(type)) : std::string(name);
}

}  // namespace

WarParticleManager& WarParticleManager::Instance() {
    static WarParticleManager instance;
    return instance;
}

std::vector<WarParticleData> WarParticleManager::ReadRecords(std::span<const uint8_t> bytes,
                                                             const std::string& source) {
    core::BinaryReader reader(bytes, source);
    const int32_t count = reader.ReadByte("count");
    std::vector<WarParticleData> records;
    records.reserve(static_cast<size_t>(count));
    std::map<data::WarParticleType, int32_t> seen;
    for (int32_t i = 0; i < count; ++i) {
        reader.SetRecord(fmt::format("record {}", i));
        records.emplace_back(reader);
        const auto key = records.back().MType;
        if (auto [it, fresh] = seen.emplace(key, i); !fresh)
            reader.Fail("MType",
                        fmt::format("duplicate key {} (already in record {})", TypeLabel(key), it->second));
    }
    reader.SetRecord({});
    reader.ExpectEnd();
    return records;
}

std::vector<uint8_t> WarParticleManager::WriteRecords(std::span<const WarParticleData> records,
                                                      const std::string& source) {
    if (records.size() > 255)
        throw core::DataError(
            fmt::format("{}: {} records do not fit the one-byte record count", source, records.size()));
    core::BinaryWriter writer;
    writer.WriteByte(static_cast<int32_t>(records.size()), "count");
    std::map<data::WarParticleType, size_t> seen;
    for (size_t i = 0; i < records.size(); ++i) {
        const auto key = records[i].MType;
        const std::string label = fmt::format("{}: record {} ({})", source, i, TypeLabel(key));
        if (auto [it, fresh] = seen.emplace(key, i); !fresh)
            throw core::DataError(
                fmt::format("{}: field MType: duplicate key (already in record {})", label, it->second));
        try {
            records[i].Serialize(writer);
        } catch (const core::DataError& e) {
            throw core::DataError(fmt::format("{}: {}", label, e.what()));
        }
    }
    return writer.Take();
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
        throw std::out_of_range(
            fmt::format("{}: no effect record for {}", WAR_PARTICLES_DATA_PATH, TypeLabel(particleType)));
    return *it->second;
}

}  // namespace presentation
