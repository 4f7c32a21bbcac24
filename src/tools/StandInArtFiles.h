#pragma once
// The stand-in art as the game loads it, until the art pipeline bakes the real files: the
// animation groups "DB/TAT_1" to "DB/TAT_18" (troop kinds over groups 1 to 6, both sides;
// commander kinds over groups 7 to 18, the player's side), the icon groups "DB/UID_1" (troops)
// to "DB/UID_3" (commanders), the effect sheet "DB/SP" and the formation icons
// "UI/Textures/FormationIcons/Formation_0" to "_7". Made from the loaded troop, commander and
// formation tables; the data build writes them beside the tables. Main thread only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct StandInFile {
    std::string path;  // under the resources folder, with the file's extension
    std::vector<uint8_t> bytes;
    int32_t records = 0;  // atlases or icons in it; 0 for a picture
};

class StandInArtFiles {
public:
    static constexpr int32_t TROOP_ANIM_GROUPS = 6;       // groups 1 to 6
    static constexpr int32_t COMMANDER_ANIM_GROUPS = 12;  // groups 7 to 18
    static constexpr int32_t ICON_GROUPS = 3;
    // Frames per clip of the effect sheet.
    static constexpr int32_t SHEET_FRAMES = 2;

    // Needs TroopsManager, WarBaseManager and FormationManager loaded; throws core::DataError
    // when a table is empty.
    static std::vector<StandInFile> Make();
    // Each file replaced whole; a failed write throws core::DataError naming the file.
    static void WriteTo(const std::vector<StandInFile>& files, const std::filesystem::path& resourcesDir);
};

}  // namespace tools
