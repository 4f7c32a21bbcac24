#pragma once
// Owns the battle effects: so far the effect table read from "DB/WP", one WarParticleData per
// effect kind. Loaded once at launch; a reload replaces the table only after the whole file
// parsed, and a reference handed out stays valid until the next load. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "presentation/WarParticleData.h"

namespace presentation {

class WarParticleManager {
public:
    static constexpr const char* WAR_PARTICLES_DATA_PATH = "DB/WP";

    static WarParticleManager& Instance();

    // The launch step. For now it loads the effect table; the sprite sheet "DB/SP" and the
    // formation effect templates join it with the particle drawing.
    void LoadDatas() { LoadParticleDatas(); }
    // Reads "DB/WP" through the resource loader; a missing file is a DataError naming it.
    void LoadParticleDatas();
    // Parses `bytes` as the file named `source` and replaces the table.
    void LoadParticleDatas(std::span<const uint8_t> bytes,
                           const std::string& source = WAR_PARTICLES_DATA_PATH);

    // Callers may only create effects the table holds: a missing kind is a programming error
    // (std::out_of_range).
    const WarParticleData& GetParticleData(data::WarParticleType particleType) const;
    int32_t ParticleDataCount() const { return static_cast<int32_t>(particleDataDict.size()); }

    // The whole file as records in file order, or a DataError naming file, record and field.
    static std::vector<WarParticleData> ReadRecords(std::span<const uint8_t> bytes,
                                                    const std::string& source);
    // The whole file (count + records) for the data build.
    static std::vector<uint8_t> WriteRecords(std::span<const WarParticleData> records,
                                             const std::string& source = WAR_PARTICLES_DATA_PATH);

private:
    WarParticleManager() = default;

    std::map<data::WarParticleType, std::shared_ptr<const WarParticleData>> particleDataDict;
};

}  // namespace presentation
