// Fuzz target: replay files through battle::ReplayFile::Decode, as `./game replay` and the result
// window's "Watch replay" read them. A file is either refused with a ReplayError that names it,
// or accepted; an accepted replay is written back by ReplayFile::Encode into bytes that read
// again to a replay that writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInputs.h"
#include "FuzzTables.h"
#include "battle/replay/ReplayFile.h"

namespace {

constexpr const char* kSource = "fuzz.replay";

void PutInt32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzTables::LoadOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto input =
        static_cast<fuzz::ReplayInput>(data[0] % static_cast<uint8_t>(fuzz::ReplayInput::COUNT));
    std::vector<uint8_t> bytes(data + 1, data + size);
    const size_t header = battle::ReplayFile::HEADER_SIZE;
    if (input == fuzz::ReplayInput::HEADER_FIXED && bytes.size() >= header) {
        const std::span<const uint8_t> body(bytes.data() + header, bytes.size() - header);
        PutInt32(bytes, 6, static_cast<uint32_t>(body.size()));
        PutInt32(bytes, 10, battle::ReplayFile::Checksum(body));
    }

    std::optional<battle::WarReplay> replay;
    if (auto refusal = fuzz::RefusalOf([&] { replay = battle::ReplayFile::Decode(bytes, kSource); })) {
        fuzz::RequireNames(*refusal, kSource);
        return 0;
    }
    const std::vector<uint8_t> written = battle::ReplayFile::Encode(*replay);
    std::optional<battle::WarReplay> again;
    if (auto refusal = fuzz::RefusalOf([&] { again = battle::ReplayFile::Decode(written, kSource); }))
        fuzz::Broken("an accepted replay is written back readable", *refusal);
    const std::vector<uint8_t> rewritten = battle::ReplayFile::Encode(*again);
    fuzz::Require(rewritten == written, "a written replay reads back to the same bytes",
                  fuzz::FirstDifference(rewritten, written));
    return 0;
}
