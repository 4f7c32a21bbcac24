/*
 * Appends encoded values to one growing byte buffer, with floats and string lengths going through
 * WriteInt32 so that they share its byte order.
 */
#include "core/BinaryWriter.h"

#include <fmt/format.h>

#include <bit>

#include "core/Utf16.h"

namespace core {

void BinaryWriter::WriteByte(int32_t value, std::string_view field) {
    if (value < 0 || value > 255)
        throw DataError(fmt::format("field {}: value {} does not fit in a byte (0..255)", field, value));
    bytes_.push_back(static_cast<uint8_t>(value));
}

void BinaryWriter::WriteInt32(int32_t value) {
    auto v = static_cast<uint32_t>(value);
    // Lowest byte first: 513 is stored as 01 02 00 00.
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(v >> shift));
}

void BinaryWriter::WriteFloat(float value) {
    WriteInt32(static_cast<int32_t>(std::bit_cast<uint32_t>(value)));
}

void BinaryWriter::WriteBytes(std::span<const uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void BinaryWriter::WriteString(std::string_view utf8) {
    if (utf8.empty()) {
        // Empty text is always written as -1, so a record that held 0 there changes when read and
        // written again.
        WriteInt32(-1);
        return;
    }
    std::u16string units = Utf8ToUtf16(utf8);
    // Counts bytes, not characters: "ab" writes 4, then 61 00 62 00.
    WriteInt32(static_cast<int32_t>(units.size() * 2));
    for (char16_t unit : units) {
        bytes_.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes_.push_back(static_cast<uint8_t>(unit >> 8));
    }
}

}  // namespace core
