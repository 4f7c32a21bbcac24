#pragma once
// Little-endian writer with the same encodings as BinaryReader. A byte field given a value
// outside 0..255 cannot be represented: it throws DataError naming the field instead of wrapping.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/DataError.h"

namespace core {

class BinaryWriter {
public:
    void WriteByte(int32_t value, std::string_view field);
    void WriteInt32(int32_t value);
    void WriteFloat(float value);
    // -1 alone for the empty string, else the UTF-16LE byte count and the bytes.
    void WriteString(std::string_view utf8);
    // Raw bytes as they are (pixel blocks).
    void WriteBytes(std::span<const uint8_t> bytes);
    // Room for `count` more bytes, so a large record is not copied while it grows.
    void Reserve(size_t count) { bytes_.reserve(bytes_.size() + count); }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

}  // namespace core
