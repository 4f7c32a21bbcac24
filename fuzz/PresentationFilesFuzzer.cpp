// Fuzz target: the presentation files read at launch: the unit atlases "DB/TAT_<n>" (through the
// manager that loads them, then record by record), the particle sheet "DB/SP" and the unit icons
// "DB/UID_<n>". A file is refused with a DataError naming it, and a refused atlas file adds no
// atlas; an accepted file is written back by its writer byte for byte (atlas flags, read as
// zero or not, are written as 0 or 1).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzInputs.h"
#include "FuzzTables.h"
#include "core/BinaryReader.h"
#include "presentation/UnitIconRecord.h"
#include "presentation/UnitTexAnimManager.h"
#include "presentation/UnitTexAnimRecord.h"
#include "presentation/WarParticleSheet.h"

namespace {

using presentation::UnitTexAnimRecord;

bool SameBytes(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

void ReadAtlasFile(std::span<const uint8_t> bytes) {
    const std::string source = UnitTexAnimRecord::GroupPath(1);
    presentation::UnitTexAnimManager manager;
    if (auto refusal = fuzz::RefusalOf([&] { manager.LoadAnimData(bytes, source); })) {
        fuzz::RequireNames(*refusal, source);
        fuzz::Require(manager.UnitTexAnimList().size == 0, "a refused atlas file adds no atlas");
        return;
    }
    // Accepted as a whole, so every record reads on its own too.
    core::BinaryReader reader(bytes, source);
    const int32_t count = reader.ReadInt32("count");
    fuzz::Require(manager.UnitTexAnimList().size == count,
                  "an accepted atlas file adds one atlas per record");
    std::vector<UnitTexAnimRecord> records;
    std::vector<uint8_t> expected(bytes.begin(), bytes.end());
    for (int32_t i = 0; i < count; ++i) {
        const size_t at = reader.Position();
        records.push_back(UnitTexAnimRecord::Read(reader));
        expected[at + 1] = expected[at + 1] != 0 ? 1 : 0;
        expected[at + 2] = expected[at + 2] != 0 ? 1 : 0;
    }
    std::vector<uint8_t> written;
    if (auto refusal = fuzz::RefusalOf([&] { written = UnitTexAnimRecord::WriteFile(records); }))
        fuzz::Broken("an accepted atlas file can be written back", *refusal);
    fuzz::Require(written == expected, "an accepted atlas file is written back as it was read");
}

void ReadParticleSheet(std::span<const uint8_t> bytes) {
    const std::string source = presentation::WarParticleSheet::SMALL_WAR_PARTICLES_TEX_DATA_PATH;
    presentation::WarParticleSheet sheet;
    if (auto refusal =
            fuzz::RefusalOf([&] { sheet = presentation::WarParticleSheet::Read(bytes, source); })) {
        fuzz::RequireNames(*refusal, source);
        return;
    }
    std::vector<uint8_t> written;
    if (auto refusal = fuzz::RefusalOf([&] { written = sheet.WriteFile(); }))
        fuzz::Broken("an accepted particle sheet can be written back", *refusal);
    fuzz::Require(SameBytes(written, bytes), "an accepted particle sheet is written back byte for byte");
}

void ReadIconFile(std::span<const uint8_t> bytes) {
    const std::string source = presentation::UnitIconRecord::GroupPath(1);
    std::vector<presentation::UnitIconRecord> icons;
    if (auto refusal =
            fuzz::RefusalOf([&] { icons = presentation::UnitIconRecord::ReadFile(bytes, source); })) {
        fuzz::RequireNames(*refusal, source);
        return;
    }
    std::vector<uint8_t> written;
    if (auto refusal = fuzz::RefusalOf([&] { written = presentation::UnitIconRecord::WriteFile(icons); }))
        fuzz::Broken("an accepted icon file can be written back", *refusal);
    fuzz::Require(SameBytes(written, bytes), "an accepted icon file is written back byte for byte");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::FuzzTables::LoadOnce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const auto input =
        static_cast<fuzz::PresentationInput>(data[0] % static_cast<uint8_t>(fuzz::PresentationInput::COUNT));
    const std::span<const uint8_t> rest(data + 1, size - 1);
    switch (input) {
        case fuzz::PresentationInput::TAT:
            ReadAtlasFile(rest);
            break;
        case fuzz::PresentationInput::SP:
            ReadParticleSheet(rest);
            break;
        case fuzz::PresentationInput::UID:
            ReadIconFile(rest);
            break;
        case fuzz::PresentationInput::COUNT:
            break;
    }
    return 0;
}
