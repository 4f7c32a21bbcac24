#pragma once
// UTF-8 to code points and back, for text layout and text input. Malformed bytes decode as
// U+FFFD one byte at a time, so a broken string still lays out (with replacement boxes).
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::u32string DecodeUtf8(std::string_view text);
// The same into `out`, whose buffer is reused.
void DecodeUtf8(std::string_view text, std::u32string& out);
std::string EncodeUtf8(std::u32string_view codePoints);
void AppendUtf8(std::string& out, char32_t codePoint);
// The number of code points.
size_t Utf8Length(std::string_view text);
// `text` without its last code point (nothing happens to an empty text).
void PopUtf8(std::string& text);
// `text` without the white space at either end, the wide spaces of other scripts included
// (an input method's full-width space is as blank as an ASCII one).
std::string TrimSpaces(std::string_view text);

}  // namespace platform
