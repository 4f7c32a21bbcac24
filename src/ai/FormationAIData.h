#pragma once
// The marks that score one formation shape for the group AI: for a ranged and for a melee own
// formation, how good the shape is against each enemy attack kind, for an attack on the enemy
// commander's formation, and per direction of the enemy. One record per shape in "DB/FAI",
// owned by FormationAIDataManager and read-only once loaded.
#include <array>
#include <cstdint>
#include <string_view>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "data/FormationAIGroupType.h"
#include "data/SourceRecord.h"

namespace ai {

class FormationAIData {
public:
    static constexpr int32_t ATK_TYPE_INDEX_LR = 0;
    static constexpr int32_t ATK_TYPE_INDEX_MELEE = 1;
    static constexpr int32_t RECORD_SIZE = 16;
    // Shapes are formation indexes 0..7; both the key and the shape ordered must be one.
    static constexpr int32_t MAX_FORMATION_INDEX = 7;

    // The marks of one own attack kind. Every mark is a byte in the file.
    class MarkGroup {
    public:
        static constexpr int32_t ATK_TYPE_COUNT = 2;
        static constexpr int32_t ORIENTATION_COUNT = 4;

        MarkGroup() = default;
        // `Pre` ("L_" or "M_") only names the fields in error messages.
        explicit MarkGroup(core::BinaryReader& reader, std::string_view Pre = {});
        // Columns Pre + "Enemy_LR", "Enemy_Melee", "Kill", "Ori_Front", "Ori_Top", "Ori_Back",
        // "Ori_Down"; a missing column is 0, a value outside 0..255 is refused.
        MarkGroup(std::string_view Pre, const data::SourceRecord& options);

        void Serialize(core::BinaryWriter& writer, std::string_view Pre = {}) const;

        // atkIndex: 0 ranged target, 1 melee target; orientationIndex 0..3 (front, top, back,
        // down). With the kill flag the attack-kind mark is not used at all.
        int32_t CalMark(int32_t atkIndex, int32_t orientationIndex, bool isTargetOnEnemyCMD) const;

        std::array<int32_t, ATK_TYPE_COUNT> Enemy_ATKType{};
        std::array<int32_t, ORIENTATION_COUNT> Enemy_Orientation{};
        int32_t KillEnemy = 0;
    };

    FormationAIData() = default;
    explicit FormationAIData(core::BinaryReader& reader);
    // One authoring row: "Type" is the group-type name ("SINGLE_3"), whose number after the
    // first underscore is the shape ordered; "L_..." and "M_..." columns hold the marks.
    explicit FormationAIData(const data::SourceRecord& options);

    void Serialize(core::BinaryWriter& writer) const;

    data::FormationAIGroupType AIGroupType = data::FormationAIGroupType::SINGLE_0;
    int32_t MainForIndex = 0;
    std::array<MarkGroup, 2> MarkBaseATKType{};
};

}  // namespace ai
