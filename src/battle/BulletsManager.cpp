#include "battle/BulletsManager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/DataError.h"
#include "data/KeyedTableFile.h"
#include "platform/Log.h"

namespace battle {
namespace {

std::string TypeLabel(data::BulletType type) {
    std::string_view name = data::EnumName(type);
    return name.empty() ? std::to_string(data::EnumValue(type)) : std::string(name);
}

}  // namespace

BulletsManager& BulletsManager::Instance() {
    static BulletsManager instance;
    return instance;
}

std::vector<BulletData> BulletsManager::ReadRecords(std::span<const uint8_t> bytes,
                                                    const std::string& source) {
    core::BinaryReader reader(bytes, source);
    const int32_t count = reader.ReadByte("count");
    std::vector<BulletData> records;
    records.reserve(static_cast<size_t>(count));
    std::map<data::BulletType, int32_t> seen;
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

std::vector<uint8_t> BulletsManager::WriteRecords(std::span<const BulletData> records,
                                                  const std::string& source) {
    if (records.size() > 255)
        throw core::DataError(
            fmt::format("{}: {} records do not fit the one-byte record count", source, records.size()));
    core::BinaryWriter writer;
    writer.WriteByte(static_cast<int32_t>(records.size()), "count");
    std::map<data::BulletType, size_t> seen;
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

void BulletsManager::LoadDatas() {
    LoadDatas(data::LoadDataFileBytes(BULLET_DATA_PATH), BULLET_DATA_PATH);
}

void BulletsManager::LoadDatas(std::span<const uint8_t> bytes, const std::string& source) {
    std::vector<BulletData> records = ReadRecords(bytes, source);
    std::map<data::BulletType, std::shared_ptr<const BulletData>> dict;
    for (auto& record : records) {
        const auto key = record.MType;
        dict.emplace(key, std::make_shared<const BulletData>(std::move(record)));
    }
    mBulletDataDict = std::move(dict);
    platform::Log(platform::LogCategory::Load, "Loaded - Bullets Data ({} kinds)", mBulletDataDict.size());
}

const BulletData& BulletsManager::GetBulletDataByType(data::BulletType bulletType) const {
    auto it = mBulletDataDict.find(bulletType);
    if (it == mBulletDataDict.end())
        throw std::out_of_range(
            fmt::format("{}: no bullet record for kind {}", BULLET_DATA_PATH, TypeLabel(bulletType)));
    return *it->second;
}

}  // namespace battle
