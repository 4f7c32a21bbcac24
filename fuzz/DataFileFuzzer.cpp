// Fuzz target: every data file kind through tools::DataFile::Parse, the readers the game loads
// its tables with. A file is either refused with a DataError that names it, or accepted; an
// accepted file must be written back by the records' writers as it was read, at its size and
// stable from then on (the data build and the dumper rely on that; strings of broken UTF-16 come
// back mended), and must show as JSON.
#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInputs.h"
#include "FuzzTables.h"
#include "tools/DataFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzTables::LoadOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const tools::DataFileInfo& info = tools::kDataFiles[data[0] % tools::kDataFiles.size()];
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    const std::string source = fmt::format("DB/{}", info.name);

    std::optional<tools::DataFile> file;
    if (auto refusal =
            fuzz::RefusalOf([&] { file.emplace(tools::DataFile::Parse(info.kind, bytes, source)); })) {
        fuzz::RequireNames(*refusal, source);
        return 0;
    }
    std::vector<uint8_t> written;
    if (auto refusal = fuzz::RefusalOf([&] { written = file->Serialize(); }))
        fuzz::Broken("an accepted data file can be written back", *refusal);
    // Strings read broken UTF-16 as U+FFFD and an empty string's count 0 as -1, unit for unit,
    // so the size stays; the rest must come out as it went in, and then stay.
    fuzz::Require(written.size() == bytes.size(), "an accepted data file is written back at its size",
                  fmt::format("{} {}", source, fuzz::FirstDifference(bytes, written)));
    std::optional<tools::DataFile> again;
    if (auto refusal =
            fuzz::RefusalOf([&] { again.emplace(tools::DataFile::Parse(info.kind, written, source)); }))
        fuzz::Broken("a data file the writers wrote reads again", *refusal);
    std::vector<uint8_t> rewritten;
    if (auto refusal = fuzz::RefusalOf([&] { rewritten = again->Serialize(); }))
        fuzz::Broken("a data file the writers wrote can be written again", *refusal);
    const std::string difference = fuzz::FirstDifference(written, rewritten);
    fuzz::Require(difference.empty(), "a data file the writers wrote is written again byte for byte",
                  fmt::format("{} {}", source, difference));
    if (auto refusal = fuzz::RefusalOf([&] { (void)file->ToJson(true).dump(); }))
        fuzz::Broken("an accepted data file shows as JSON", *refusal);
    return 0;
}
