#pragma once
// The portrait icons of commanders and troops, one 1024 x 1024 texture per troop type, loaded
// from "DB/UID_1" to "DB/UID_3" at start-up, and the eight formation icons. Uploaded once and
// shared by every screen that shows them; never dropped. One instance for the process (tests may
// make their own). Main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "data/TroopType.h"
#include "platform/render/Texture.h"
#include "presentation/UnitIconRecord.h"

namespace presentation {

class IconManager {
public:
    static constexpr int32_t UNIT_ICON_SIZE = UnitIconRecord::UNIT_ICON_SIZE;
    static constexpr const char* UNIT_ICON_DATA_PATH = "DB/UID";
    static constexpr const char* FORMATION_ICONS_PATH = "UI/Textures/FormationIcons/";
    static constexpr int32_t FORMATION_ICON_COUNT = 8;

    static IconManager& Instance();
    IconManager() = default;

    // Reads "DB/UID_<group>"; a missing file, a bad icon, or a type that has an icon already is
    // a DataError, and then nothing of the file is added.
    void LoadUnitIcons(int32_t group);
    void LoadUnitIcons(std::span<const uint8_t> bytes, const std::string& source);
    // The eight "UI/Textures/FormationIcons/Formation_<i>" textures; a missing one is logged and
    // stays empty.
    void LoadFormationIcons();

    // Null when the type has no icon.
    std::shared_ptr<const platform::Texture> GetUnitIconByType(data::TroopType unitType) const;
    // Null when that icon is missing; an index outside 0..7 is a programming error.
    std::shared_ptr<const platform::Texture> GetFormationIcon(int32_t formIndex) const;
    int32_t UnitIconCount() const { return static_cast<int32_t>(iconRefsUnitTypeDict.size()); }

private:
    std::map<data::TroopType, std::shared_ptr<platform::Texture>> iconRefsUnitTypeDict;
    std::array<std::shared_ptr<const platform::Texture>, FORMATION_ICON_COUNT> formationIconList{};
};

}  // namespace presentation
