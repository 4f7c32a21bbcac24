/*
 * Decodes values from a byte span by moving one cursor forward. Reads check the bytes left before
 * touching them, and every failure goes through Fail, which adds the cursor position to the
 * message. The wider reads build on ReadInt32, so byte order is settled there and in the string
 * loop.
 */
#include "core/BinaryReader.h"

#include <fmt/format.h>

#include <bit>
#include <cstring>

#include "core/Utf16.h"

namespace core {

void BinaryReader::Fail(std::string_view field, std::string_view problem) const {
    std::string where = record_.empty() ? source_ : fmt::format("{}: {}", source_, record_);
    throw DataError(fmt::format("{}: field {}: {} (at byte {})", where, field, problem, pos_));
}

void BinaryReader::Need(size_t count, std::string_view field) const {
    // Compared with what is left, not as `pos_ + count`, which could overflow for a huge count.
    if (Remaining() < count)
        Fail(field, fmt::format("needs {} bytes but only {} are left", count, Remaining()));
}

void BinaryReader::ExpectEnd() const {
    if (!AtEnd()) Fail("(end)", fmt::format("{} unexpected bytes after the last record", Remaining()));
}

uint8_t BinaryReader::ReadByte(std::string_view field) {
    Need(1, field);
    return bytes_[pos_++];
}

int32_t BinaryReader::ReadInt32(std::string_view field) {
    Need(4, field);
    // Bytes 01 02 00 00 give 1 + 2 * 256 = 513. The parts are widened to unsigned first, so
    // shifting the top byte into the sign bit is well defined.
    uint32_t v = static_cast<uint32_t>(bytes_[pos_]) | static_cast<uint32_t>(bytes_[pos_ + 1]) << 8 |
                 static_cast<uint32_t>(bytes_[pos_ + 2]) << 16 |
                 static_cast<uint32_t>(bytes_[pos_ + 3]) << 24;
    pos_ += 4;
    return static_cast<int32_t>(v);
}

float BinaryReader::ReadFloat(std::string_view field) {
    return std::bit_cast<float>(static_cast<uint32_t>(ReadInt32(field)));
}

std::span<const uint8_t> BinaryReader::ReadBytes(size_t count, std::string_view field) {
    Need(count, field);
    auto block = bytes_.subspan(pos_, count);
    pos_ += count;
    return block;
}

std::string BinaryReader::ReadString(std::string_view field) {
    int32_t count = ReadInt32(field);
    if (count == -1 || count == 0) return {};
    // The negative test must come before the cast to size_t, which would turn it into a huge
    // number. Passing this check also covers the loop below, which reads without calling Need. The
    // count is already consumed, so the reported position lies just after it.
    if (count < 0 || count % 2 != 0 || static_cast<size_t>(count) > Remaining())
        Fail(field, fmt::format("string byte count {} is not -1 or an even count within the {} bytes left",
                                count, Remaining()));
    std::u16string units(static_cast<size_t>(count) / 2, u'\0');
    for (auto& unit : units) {
        unit = static_cast<char16_t>(bytes_[pos_] | bytes_[pos_ + 1] << 8);
        pos_ += 2;
    }
    return Utf16ToUtf8(units);
}

}  // namespace core
