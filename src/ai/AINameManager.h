#pragma once
// Owns the opponent names read from "DB/N" and draws one for each generated opponent. Loaded
// once at launch; a reload replaces the list only after the whole file parsed. The draw uses
// the AI's own engine-random stream, never the battle sequence. Main thread only.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/MFList.h"

namespace ai {

class AINameManager {
public:
    static constexpr const char* AI_NAME_RES_PATH = "DB/N";

    static AINameManager& Instance();

    // Reads "DB/N" through the resource loader; a missing file is a DataError naming it.
    void LoadData();
    // Parses `bytes` as the file named `source` and replaces the list.
    void LoadData(std::span<const uint8_t> bytes, const std::string& source = AI_NAME_RES_PATH);

    // A name drawn uniformly from the list; with no list loaded a programming error.
    const std::string& GetRandomAIName() const;
    const core::MFList<std::string>& AINamesList() const { return aiNamesList; }

    // The names in file order. The table must hold at least one name: an empty one is refused
    // here rather than failing at the first opponent.
    static std::vector<std::string> ReadNames(std::span<const uint8_t> bytes, const std::string& source);
    // The whole file (int32 count + names) for the data build; refuses an empty list.
    static std::vector<uint8_t> WriteNames(std::span<const std::string> names,
                                           const std::string& source = AI_NAME_RES_PATH);

private:
    AINameManager() = default;

    core::MFList<std::string> aiNamesList;
};

}  // namespace ai
