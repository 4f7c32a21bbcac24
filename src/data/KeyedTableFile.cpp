/*
 * Fetches a data file's bytes, turning a failed load into a DataError, and adds a record's key to
 * the label the reader holds for it.
 */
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

void LabelRecordWithLabel(core::BinaryReader& reader, const std::string& keyLabel) {
    // Keeps a label already set and appends the key, so a second call would append again.
    if (reader.Record().empty())
        reader.SetRecord(keyLabel);
    else
        reader.SetRecord(fmt::format("{} ({})", reader.Record(), keyLabel));
}

}  // namespace data
