/*
 * Converts between UTF-8 bytes and code points. Decoding, counting, deleting and trimming share
 * DecodeOne, so they agree on where a code point ends, and it moves the index by at least one byte
 * whatever it meets, which is what ends its callers' loops. Encoding goes through AppendUtf8,
 * which puts U+FFFD in place of values UTF-8 cannot hold.
 */
#include "platform/text/Utf8.h"

namespace platform {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes one code point at `i`, moving `i` past it.
char32_t DecodeOne(std::string_view text, size_t& i) {
    // `i` must be below text.size(). After a bad sequence only this byte is skipped and the next
    // is tried afresh: C3 41 gives U+FFFD and then 'A'.
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra;
    char32_t value;
    char32_t minimum;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return REPLACEMENT;
    }
    // The sequence's last byte would lie past the end, so a cut-off text is caught before the loop
    // reads it.
    if (i + extra >= text.size()) {
        ++i;
        return REPLACEMENT;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto byte = static_cast<unsigned char>(text[i + k]);
        if (!IsContinuation(byte)) {
            ++i;
            return REPLACEMENT;
        }
        // Each continuation byte adds six low bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte & 0x3F);
    }
    // Refuses overlong forms (C0 80 yields 0, below the minimum of 0x80), surrogates, and values
    // beyond the end of Unicode.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return REPLACEMENT;
    }
    i += extra + 1;
    return value;
}

bool IsSpace(char32_t c) {
    return c == U' ' || (c >= U'\t' && c <= U'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    DecodeUtf8(text, out);
    return out;
}

void DecodeUtf8(std::string_view text, std::u32string& out) {
    out.clear();
    // A code point takes at least one byte, so this is enough room for the whole loop.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) out.push_back(DecodeOne(text, i));
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = REPLACEMENT;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) AppendUtf8(out, c);
    return out;
}

size_t Utf8Length(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        DecodeOne(text, i);
        ++count;
    }
    return count;
}

void PopUtf8(std::string& text) {
    if (text.empty()) return;
    // Step back over continuation bytes to the lead byte of a well-formed sequence; a stray
    // continuation byte is one code point on its own (it decoded as U+FFFD).
    size_t start = text.size() - 1;
    size_t back = 0;
    // Three steps are enough, because the longest sequence has three continuation bytes.
    while (start > 0 && back < 3 && IsContinuation(static_cast<unsigned char>(text[start]))) {
        --start;
        ++back;
    }
    size_t i = start;
    DecodeOne(text, i);
    // Only a sequence that ends exactly at the end is removed whole. For 'a' followed by a stray
    // 80, decoding from 'a' stops at 1 rather than 2, so just the stray byte goes.
    if (i == text.size())
        text.resize(start);
    else
        text.pop_back();
}

std::string TrimSpaces(std::string_view text) {
    size_t begin = 0;  // past the leading blanks
    size_t end = 0;    // past the last code point that is not blank
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        const bool space = IsSpace(DecodeOne(text, i));
        // `at` equals `begin` only while everything so far was blank. For " a b " begin stops at 1
        // and end at 4, giving "a b"; an all-blank text leaves end at 0 and gives an empty string.
        if (space && at == begin) begin = i;
        if (!space) end = i;
    }
    return end > begin ? std::string(text.substr(begin, end - begin)) : std::string();
}

}  // namespace platform
