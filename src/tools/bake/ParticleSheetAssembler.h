#pragma once
// Packs the effect frames the particle renderer wrote ("{folder}/{KIND}-{f}.png" under the data
// folder) into the effect sheet "DB/SP" under the data folder's Resources: every clip's frames in
// order, clips in the order given, tightly packed (scaled down together if they do not fit).
// A missing frame or a name that is no effect kind throws std::runtime_error naming it.
#include <string>
#include <vector>

#include "presentation/WarParticleSheet.h"

namespace tools {

class ParticleSheetAssembler {
public:
    struct Clip {
        std::string kind;  // a ParticleAnimType name
        int frames = 1;
    };

    // The sheet with its pixels (the sheet's pixel view points into `pixels`).
    struct Sheet {
        std::vector<uint8_t> pixels;
        presentation::WarParticleSheet sheet;
    };
    static Sheet Make(const std::vector<Clip>& clips, const std::string& folder, int maxSize);
    // Make, then write it as Resources/DB/SP.bytes.
    static void Assemble(const std::vector<Clip>& clips, const std::string& folder, int maxSize);
};

}  // namespace tools
