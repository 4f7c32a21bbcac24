/*
 * Rolls a random step, turns tick counts into clock text and converts text to and from UTF-16
 * bytes. Clock text made from ticks goes through whole seconds first, so a part second is rounded
 * up before the minutes are split off. The record functions leave all framing to the binary writer
 * and reader.
 */
#include "battle/WarUtils.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "core/DataError.h"
#include "core/MyRandom.h"
#include "core/Utf16.h"

namespace battle {

int32_t WarUtils::GetRandomOrientationkey() {
    // Separate statements fix the draw order, row before column; inside one expression C++ leaves
    // that order open. A row of -1 with a column of 0 gives -10.
    int32_t rowSign = core::MyRandom::Range(-1, 1);
    int32_t colSign = core::MyRandom::Range(-1, 1);
    return 10 * rowSign + colSign;
}

int32_t WarUtils::ConvertTicksToSecs(int32_t ticks) {
    // Five ticks make a second, and the float division keeps the fraction for ceil: 6 ticks are
    // 1.2, so 2.
    return static_cast<int32_t>(std::ceil(static_cast<float>(ticks) / 5.0f));
}

std::string WarUtils::GetTimeStrFromTotalSecs(int32_t totalSecs) {
    int32_t minutes = totalSecs / 60;
    int32_t seconds = totalSecs % 60;
    // Two digits after the sign, as a negative remainder would have been shown: -65 is "-1:-05".
    if (seconds < 0) return fmt::format("{}:-{:02}", minutes, -seconds);
    return fmt::format("{}:{:02}", minutes, seconds);
}

std::string WarUtils::GetTimeStrFromTicks(int32_t ticks) {
    return GetTimeStrFromTotalSecs(ConvertTicksToSecs(ticks));
}

int32_t WarUtils::CalHalfTick(int32_t tick) {
    // Gives at least 1 for a non-negative tick: 0 gives 1 and 7 gives 4.
    return tick / 2 + 1;
}

std::string WarUtils::GetSquadName(std::string_view unitName,
                                   const std::function<std::string(std::string_view)>& localise) {
    std::string unit = localise(unitName);
    // The pattern is known only at run time, hence fmt::runtime; a malformed one throws
    // fmt::format_error here.
    return fmt::format(fmt::runtime(localise(SQUAD_NAME_FORMAT)), unit, localise("CENTURY"));
}

std::vector<uint8_t> WarUtils::GetBytesFromString(std::string_view str) {
    std::u16string units = core::Utf8ToUtf16(str);
    std::vector<uint8_t> bytes;
    bytes.reserve(units.size() * 2);
    for (char16_t unit : units) {
        // Low byte first: U+4E2D is stored as 2D 4E.
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

std::string WarUtils::GetStringFromBytes(std::span<const uint8_t> bytes) {
    if (bytes.size() % 2 != 0)
        throw core::DataError(
            fmt::format("string bytes: count {} is odd, not whole UTF-16 code units", bytes.size()));
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return core::Utf16ToUtf8(units);
}

void WarUtils::SerializeString(core::BinaryWriter& writer, std::string_view str) {
    writer.WriteString(str);
}

std::string WarUtils::DeserializeBytesToString(core::BinaryReader& reader, std::string_view field) {
    return reader.ReadString(field);
}

}  // namespace battle
