#pragma once
// Little-endian reader over a whole data file or stored record held in memory.
// Every read names its field; running past the end, or a string whose byte count is not -1,
// 0 or an even count within the bytes left, throws DataError naming the source, the current
// record and the field. Callers set the record label as they move from record to record.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/DataError.h"

namespace core {

class BinaryReader {
public:
    BinaryReader(std::span<const uint8_t> bytes, std::string source)
        : bytes_(bytes), source_(std::move(source)) {}

    void SetRecord(std::string record) { record_ = std::move(record); }
    const std::string& Record() const { return record_; }
    const std::string& Source() const { return source_; }
    size_t Position() const { return pos_; }
    size_t Remaining() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

    uint8_t ReadByte(std::string_view field);
    int32_t ReadInt32(std::string_view field);
    float ReadFloat(std::string_view field);
    // UTF-16LE on disk, UTF-8 in memory; -1 and 0 both read as the empty string.
    std::string ReadString(std::string_view field);
    // The next `count` bytes as they lie in the input (pixel blocks); valid while the input is.
    std::span<const uint8_t> ReadBytes(size_t count, std::string_view field);

    // A DataError naming source, record and field, for checks made by the record readers.
    [[noreturn]] void Fail(std::string_view field, std::string_view problem) const;
    // Fails unless the whole input was consumed.
    void ExpectEnd() const;

private:
    void Need(size_t count, std::string_view field) const;

    std::span<const uint8_t> bytes_;
    std::string source_;
    std::string record_;
    size_t pos_ = 0;
};

}  // namespace core
