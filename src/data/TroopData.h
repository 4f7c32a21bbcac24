#pragma once
// One troop kind: its name key, its attributes for each of the nine commander levels, its
// projectile, the enemy kinds it prefers, the shapes that suit it and its presentation hints.
// Built by the reading constructor from "DB/TI" (owned by TroopsManager) or, by the data build
// only, from an authored row. Read-only once loaded; shared by reference.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "core/MFList.h"
#include "data/BulletType.h"
#include "data/DataLimits.h"
#include "data/SourceRecord.h"
#include "data/TroopAttribute.h"
#include "data/TroopColorType.h"
#include "data/TroopType.h"
#include "data/WarParticleType.h"

namespace data {

class TroopData {
public:
    // Not enforced by either constructor; the data build checks it.
    static constexpr int32_t MAX_FAVOURITE_TARGET_COUNT = 4;

    std::string Name;
    TroopType MType = TroopType::DEFAULT;
    std::vector<TroopAttribute> BaseAttrForLevel;  // always LEVEL_COUNT entries
    BulletType BType = BulletType::NORMAL_SINGLE;
    core::MFList<TroopType> FavoriteTargetList;
    std::array<int32_t, FORMATION_COUNT_PER_CMD> FormationPref{};
    TroopColorType MainColor = TroopColorType::BLACK;
    WarParticleType BgType = WarParticleType::UNIT_BG;
    float BgSize = 1.0f;

    // Refuses a key that is not a troop kind, a level count other than 9, a preference count
    // other than 8 and enumeration bytes without a name.
    explicit TroopData(core::BinaryReader& reader);
    TroopData(TroopType troopType, const SourceRecord& options);

    void Serialize(core::BinaryWriter& writer) const;

    // Level 0 from the attribute keys, then for each further level Live and Attack of the one
    // before times 1.05 in single precision, rounded half to even. A level whose value leaves
    // the 32-bit range is refused.
    static std::vector<TroopAttribute> LoadBaseAttr(const SourceRecord& options);
    // The level table of a reading constructor: a count byte that must be 9, then the blocks.
    static std::vector<TroopAttribute> ReadLevels(core::BinaryReader& reader);
    static void WriteLevels(core::BinaryWriter& writer, const std::vector<TroopAttribute>& levels);
};

}  // namespace data
