#pragma once
// The game tables that the readers under fuzzing check their cross references against (commander
// kinds in the progress record, formation shapes in the campaign levels), loaded once per process
// into the game's own managers, in launch order, before the first input. They come from the built
// data files under the resource root when all of them are there, else from a data build of
// content/ in memory. Called from LLVMFuzzerInitialize and by the seed writer; main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/DataFileKind.h"

namespace fuzz {

class FuzzTables {
public:
    // Loads on the first call only. Throws when neither source gives a complete, readable set.
    static void LoadOnce();
    // The bytes of one data file as loaded (the seed writer starts from them). After LoadOnce.
    static const std::vector<uint8_t>& FileBytes(tools::DataFileKind kind);
    // Where the tables came from: the resource folder, or the content folder built in memory.
    static const std::string& Origin();
};

}  // namespace fuzz
