#pragma once
// UTF-8 in memory, UTF-16 code units at the file and record boundary.
// Invalid input never throws: broken sequences become U+FFFD.
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// Number of UTF-16 code units the text takes (what the game counts as its length).
size_t Utf16Length(std::string_view utf8);

}  // namespace core
