#pragma once
// The replay file: a 14-byte header (the mark "FRPL", the format version as two bytes, the body's
// byte count and its FNV-1a checksum as int32) and a compact little-endian body (small numbers as
// variable-length integers, names as data-file strings, every notification key as written by
// GameStrings). Writes go through a temporary file renamed over the target, so a crash leaves
// the old file or the new one. The reader refuses a foreign file, a newer or unknown format, a
// truncated or damaged file and any value a battle could not have recorded, with a ReplayError
// naming the file and what is wrong; it needs the formation table loaded (armies name commander
// kinds). Stateless.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "battle/replay/WarReplay.h"
#include "core/DataError.h"
#include "platform/Status.h"

namespace battle {

class ReplayError : public core::DataError {
public:
    using core::DataError::DataError;
};

class ReplayFile {
public:
    static constexpr char MARK[4] = {'F', 'R', 'P', 'L'};
    static constexpr int32_t FORMAT_VERSION = 1;
    static constexpr int32_t HEADER_SIZE = 14;
    static constexpr const char* EXTENSION = ".replay";

    static std::vector<uint8_t> Encode(const WarReplay& replay);
    // `source` names the bytes in errors (the file's path).
    static WarReplay Decode(std::span<const uint8_t> bytes, const std::string& source);

    // The header's checksum of a body.
    static uint32_t Checksum(std::span<const uint8_t> body);

    static platform::Status Write(const std::filesystem::path& file, const WarReplay& replay);
    // Throws ReplayError for a missing or unreadable file as for bad contents.
    static WarReplay Read(const std::filesystem::path& file);
};

}  // namespace battle
