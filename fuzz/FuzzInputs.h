#pragma once
// How the fuzz targets split an input, shared by the targets and the seed writer so that seeds
// land where they mean something: the first byte picks what the rest of the input is. Constants
// only.
#include <cstddef>
#include <cstdint>

#include "tools/DataFileKind.h"

namespace fuzz {

// data_file: the first byte modulo the number of kinds indexes tools::kDataFiles.
constexpr uint8_t DataFileSelector(size_t kindIndex) {
    return static_cast<uint8_t>(kindIndex);
}

// stored_records: the first byte modulo COUNT.
enum class RecordInput : uint8_t { UGC_BYTES, UGC_HEX, USER_BYTES, USER_HEX, COUNT };

// presentation_files: the first byte modulo COUNT.
enum class PresentationInput : uint8_t { TAT, SP, UID, COUNT };

// replay_file: the first byte modulo COUNT; HEADER_FIXED rewrites the header's body length and
// checksum to match the rest, so that mutations reach the body's reader.
enum class ReplayInput : uint8_t { AS_IS, HEADER_FIXED, COUNT };

// binary_reader: the first byte holds four 2-bit reads, used in turn over the rest of the input.
enum class ReaderOp : uint8_t { STRING, BYTE, INT32, BYTES };
constexpr uint8_t ReaderPattern(ReaderOp a, ReaderOp b, ReaderOp c, ReaderOp d) {
    return static_cast<uint8_t>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b) << 2 |
                                static_cast<uint8_t>(c) << 4 | static_cast<uint8_t>(d) << 6);
}
constexpr ReaderOp ReaderOpAt(uint8_t pattern, size_t step) {
    return static_cast<ReaderOp>((pattern >> (2 * (step % 4))) & 3);
}

}  // namespace fuzz
