// Fuzz target: core::BinaryReader, above all its strings (int32 byte count, -1 for empty, then
// UTF-16LE), read in the order the first byte of the input gives (FuzzInputs.h). A read either
// fails with a DataError naming the source, the record and the field, or succeeds; a string that
// succeeds is valid UTF-8, took exactly its bytes, and the writer gives it back unchanged: the
// same bytes when the UTF-16 was well formed, U+FFFD where it was not.
#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInputs.h"
#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/Utf16.h"

namespace {

constexpr const char* kSource = "fuzz input";

// Strict UTF-8: shortest forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<uint8_t>(text[i]);
        size_t extra = 0;
        uint32_t cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            // C0 and C1 are left out because they could only start overlong forms, so the range
            // check below needs no case for two bytes.
            extra = 1, cp = b & 0x1Fu;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2, cp = b & 0x0Fu;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3, cp = b & 0x07u;
        } else {
            return false;
        }
        // i + extra is the index of the last continuation byte, so E2 82 at the end of the text (0
        // + 2 >= 2) fails here before the loop reads past it.
        if (i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<uint8_t>(text[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = cp << 6 | (c & 0x3Fu);
        }
        // Refuses overlong forms and values past Unicode: E0 80 80 decodes to 0, below 0x800, and
        // F4 90 80 80 to 0x110000.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))) return false;
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;
        i += extra + 1;
    }
    return true;
}

// Every high surrogate followed by a low one, no low one alone.
bool IsWellFormedUtf16(std::span<const uint8_t> bytes) {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const uint16_t unit = static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8);
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 3 >= bytes.size()) return false;
            const uint16_t next = static_cast<uint16_t>(bytes[i + 2] | bytes[i + 3] << 8);
            if (next < 0xDC00 || next > 0xDFFF) return false;
            // Steps over the low half of the pair, which the next turn would otherwise take for a
            // lone one.
            i += 2;
        }
    }
    return true;
}

// Little-endian, so FF FF FF FF gives -1. The caller must make sure that four bytes exist at `at`.
// Widening to uint32_t before the shift keeps a top byte of 0x80 or more out of the sign bit of an
// int.
int32_t Int32At(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
                                static_cast<uint32_t>(bytes[at + 2]) << 16 |
                                static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Holds a successful ReadString against the raw bytes between the reader's positions before and
// after it. For 04 00 00 00 41 00 42 00 the count is 4, taken is 8 - 4 = 4, and the text "AB" has
// 2 units.
void CheckString(std::span<const uint8_t> input, size_t start, size_t end, const std::string& text) {
    fuzz::Require(IsValidUtf8(text), "a string reads as valid UTF-8");
    // Must come before the next two lines: Int32At reads four bytes, and the unsigned subtraction
    // would wrap below 4.
    fuzz::Require(end - start >= 4, "a string takes at least its byte count");
    const int32_t count = Int32At(input, start);
    const size_t taken = end - start - 4;
    fuzz::Require(count <= 0 ? taken == 0 : taken == static_cast<size_t>(count),
                  "a string takes exactly its bytes", fmt::format("count {}, took {}", count, taken));
    fuzz::Require(count > 0 || text.empty(), "counts -1 and 0 read as the empty string");

    core::BinaryWriter writer;
    writer.WriteString(text);
    const std::vector<uint8_t> written = writer.Take();
    core::BinaryReader again(written, "written again");
    fuzz::Require(again.ReadString("again") == text && again.AtEnd(),
                  "a string read back from the writer is the same");

    const auto units = input.subspan(start + 4, taken);
    if (IsWellFormedUtf16(units)) {
        // A count of 0 is skipped because the writer may encode the empty string with another
        // count. The sizes are compared first, since std::equal reads as many written bytes as
        // there are units.
        if (count > 0)
            fuzz::Require(std::span<const uint8_t>(written).subspan(4).size() == units.size() &&
                              std::equal(units.begin(), units.end(), written.begin() + 4),
                          "well-formed UTF-16 is written back as it was read");
        fuzz::Require(core::Utf16Length(text) == units.size() / 2, "the length counts the UTF-16 units");
    } else {
        // EF BF BD is U+FFFD in UTF-8; only its presence is checked, not where or how often it
        // appears.
        fuzz::Require(text.find("\xEF\xBF\xBD") != std::string::npos, "broken UTF-16 reads as U+FFFD");
    }
}

}  // namespace

// The pattern's lowest two bits give the first read: 0xE4 means string, byte, int32, block, then
// the same again. Positions count from the byte after the pattern.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t pattern = data[0];
    const std::span<const uint8_t> input(data + 1, size - 1);
    core::BinaryReader reader(input, kSource);
    // Carries the latest int32 into the block reads as their length; until one is read, blocks are
    // empty.
    int32_t lastInt = 0;
    size_t cycleStart = 0;
    for (size_t step = 0; !reader.AtEnd(); ++step) {
        // Empty blocks read nothing: a whole turn of the pattern without progress would never end.
        if (step % 4 == 0) {
            // Pattern 0xFF asks only for blocks of length 0, so step 4 finds the position still at
            // 0 and stops. Step 0 is exempt, as both values start out equal.
            if (step > 0 && reader.Position() == cycleStart) return 0;
            cycleStart = reader.Position();
        }
        // The name changes with each step, so a refusal that still named an earlier record would
        // be caught.
        const std::string record = fmt::format("read {}", step);
        reader.SetRecord(record);
        const fuzz::ReaderOp op = fuzz::ReaderOpAt(pattern, step);
        const std::string field = fmt::format("field{}", static_cast<int>(op));
        const size_t start = reader.Position();
        std::string text;
        auto refusal = fuzz::RefusalOf([&] {
            switch (op) {
                case fuzz::ReaderOp::STRING:
                    text = reader.ReadString(field);
                    break;
                case fuzz::ReaderOp::BYTE:
                    (void)reader.ReadByte(field);
                    break;
                case fuzz::ReaderOp::INT32:
                    lastInt = reader.ReadInt32(field);
                    break;
                // A negative lastInt turns into a huge length, -1 into 4294967295, so blocks
                // longer than the input are tried too.
                case fuzz::ReaderOp::BYTES:
                    (void)reader.ReadBytes(static_cast<uint32_t>(lastInt), field);
                    break;
            }
        });
        // Checked before the refusal is looked at, so it binds failed reads as well.
        fuzz::Require(
            reader.Position() <= input.size() && reader.Remaining() == input.size() - reader.Position(),
            "the reader never runs past its bytes");
        if (refusal) {
            fuzz::RequireNames(*refusal, kSource);
            fuzz::RequireNames(*refusal, record);
            fuzz::RequireNames(*refusal, field);
            return 0;
        }
        const size_t end = reader.Position();
        // Indexed by ReaderOp, so it must follow the enum's order; the zeros stand for STRING and
        // BYTES, which the branches below check themselves.
        static constexpr size_t kFixed[] = {0, 1, 4, 0};
        if (op == fuzz::ReaderOp::STRING)
            CheckString(input, start, end, text);
        else if (op == fuzz::ReaderOp::BYTES)
            fuzz::Require(end - start == static_cast<uint32_t>(lastInt), "a block takes exactly its bytes");
        else
            fuzz::Require(end - start == kFixed[static_cast<size_t>(op)], "a number takes exactly its bytes");
    }
    fuzz::Require(fuzz::RefusalOf([&] { reader.ExpectEnd(); }) == std::nullopt,
                  "a reader at the end expects no more");
    return 0;
}
