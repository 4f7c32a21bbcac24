#include "data/KeyedTableFile.h"

#include "platform/Resources.h"

namespace data {

std::vector<uint8_t> LoadDataFileBytes(std::string_view path) {
    auto& resources = platform::Resources::Instance();
    auto bytes = resources.LoadBytes(path);
    if (!bytes)
        throw core::DataError(fmt::format("{}: data file missing or unreadable ({})", path,
                                          resources.BytesFile(path).string()));
    return std::move(*bytes);
}

std::string TroopTypeLabel(TroopType type) {
    std::string_view name = EnumName(type);
    return name.empty() ? std::to_string(EnumValue(type)) : std::string(name);
}

void LabelRecordWithKey(core::BinaryReader& reader, TroopType key) {
    if (reader.Record().empty())
        reader.SetRecord(TroopTypeLabel(key));
    else
        reader.SetRecord(fmt::format("{} ({})", reader.Record(), TroopTypeLabel(key)));
}

}  // namespace data
