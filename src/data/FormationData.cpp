/*
 * Builds a commander's formation either from a stored record or from an authored number table, and
 * writes the record back. Both constructors fill, for each shape, the commander's cell and the
 * slots of each sub-formation, once as drawn (left) and once half-turned (right). The authored
 * path checks the table, collects slots, then shuffles and sorts them and derives weights and
 * width; the record path takes those results as stored and recomputes just the right side.
 * Serialize and the reading constructor must therefore agree field by field.
 */
#include "data/FormationData.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "core/DataError.h"
#include "core/grid/WarRect.h"
#include "data/KeyedTableFile.h"

namespace data {

using core::WarPos;
using core::WarRect;
namespace {

using core::WarPos;
// Local coordinates run from -HALF to HALF, -3..3, around the middle cell of a grid with EDGE = 7
// cells per side.
constexpr int32_t HALF = FormationData::HALF_MAX_LEN_OF_FORMATION_EDGE;
constexpr int32_t EDGE = FormationData::MAX_LEN_OF_FORMATION_EDGE;

// The parameter is a copy, so turning it in place leaves the caller's position alone: (1, -2)
// gives (-1, 2).
WarPos Turned(WarPos pos) {
    return pos.Turn180();
}

// Two slots on one cell, or a slot on the commander's cell, in shape `f`; positions are
// already known to lie on the grid.
std::optional<std::string> FindOverlap(const FormationData& data, int32_t f) {
    // Starting the set with the commander's cell lets one insert test catch both kinds of clash.
    std::set<WarPos> taken{data.WBPosInfos[f].left};
    for (size_t k = 0; k < data.SubFormationDatasArray.size(); ++k) {
        // Checking the left side is enough: a half turn sends different cells to different cells.
        for (const WarPos& pos : data.SubFormationDatasArray[k].FPosInfos[f].left) {
            if (!taken.insert(pos).second)
                return fmt::format(
                    "shape {}: the slot of sub-formation {} at ({}, {}) shares its cell with {}", f, k,
                    pos.Row, pos.Col, pos == data.WBPosInfos[f].left ? "the commander" : "another slot");
        }
    }
    return std::nullopt;
}

[[noreturn]] void SourceFail(std::string_view where, std::string_view field, std::string_view problem) {
    throw core::DataError(fmt::format("{}: field {}: {}", where, field, problem));
}

// A byte holds no negative number, so coordinates are stored shifted by HALF: 0 means -3, 3 means
// 0 and 6 means 3.
int32_t ReadLocal(core::BinaryReader& reader, std::string_view field) {
    const int32_t stored = reader.ReadByte(field);
    if (stored > 2 * HALF)
        reader.Fail(field, fmt::format("stored {} is outside 0..{} (local -3..3)", stored, 2 * HALF));
    return stored - HALF;
}

// Inverse of ReadLocal. The range is tested before the shift, so a position that ReadLocal would
// refuse is never written.
void WriteLocal(core::BinaryWriter& writer, int32_t local, std::string_view field) {
    if (local < -HALF || local > HALF)
        throw core::DataError(fmt::format("field {}: local {} is outside -3..3", field, local));
    writer.WriteByte(local + HALF, field);
}

}  // namespace

// Ranks cells by grid distance from curStandarPos, which must be set before sorting. At equal
// distance the cell with the more unequal axis differences comes first, so straight lines precede
// diagonals: around (0, 0) the order is (0, 2), (1, 2), (2, 2). A result of 0 does not mean the
// same cell; (0, 2) and (2, 0) also tie.
int32_t SubFormationData::CompareFormationPos(const WarPos& p1, const WarPos& p2) const {
    const WarPos& s = curStandarPos;
    const int32_t d1 = std::max(std::abs(p1.Row - s.Row), std::abs(p1.Col - s.Col));
    const int32_t d2 = std::max(std::abs(p2.Row - s.Row), std::abs(p2.Col - s.Col));
    if (d1 != d2) return d1 < d2 ? -1 : 1;
    const int32_t e1 = std::abs(std::abs(p1.Row - s.Row) - std::abs(p1.Col - s.Col));
    const int32_t e2 = std::abs(std::abs(p2.Row - s.Row) - std::abs(p2.Col - s.Col));
    if (e1 != e2) return e1 > e2 ? -1 : 1;
    return 0;
}

FormationData::FormationData(core::BinaryReader& reader) {
    UnitType = static_cast<TroopType>(reader.ReadByte("UnitType"));
    if (!IsTroopKind(UnitType))
        reader.Fail("UnitType", fmt::format("{} is not a troop kind", EnumValue(UnitType)));
    WBType = static_cast<TroopType>(reader.ReadByte("WBType"));
    if (!IsCommanderKind(WBType))
        reader.Fail("WBType", fmt::format("{} is not a commander kind", EnumValue(WBType)));
    LabelRecordWithKey(reader, WBType);
    WBFPWeight = reader.ReadFloat("WBFPWeight");
    TotalUnitStrength = reader.ReadByte("TotalUnitStrength");
    // The strengths of all sub-formations come before any position, because the slot lists below
    // carry no counts of their own and are read by FullStrength.
    const int32_t subCount = reader.ReadByte("sub-formation count");
    SubFormationDatasArray.resize(static_cast<size_t>(subCount));
    int32_t total = 0;
    for (auto& sub : SubFormationDatasArray) {
        sub.FullStrength = reader.ReadByte("FullStrength");
        if (sub.FullStrength == 0) reader.Fail("FullStrength", "a sub-formation without slots");
        sub.FPWeight = reader.ReadFloat("FPWeight");
        total += sub.FullStrength;
    }
    if (total != TotalUnitStrength)
        reader.Fail("TotalUnitStrength",
                    fmt::format("{} does not match the sub-formations' strengths, which add up to {}",
                                TotalUnitStrength, total));
    for (int32_t f = 0; f < FORMATION_COUNT_PER_CMD; ++f) {
        const std::string shape = fmt::format("shape {}", f);
        WarPos commander;
        commander.Row = ReadLocal(reader, shape + " commander row");
        commander.Col = ReadLocal(reader, shape + " commander column");
        // The right side is not in the record; it is derived here and for each slot below, so the
        // two sides cannot disagree.
        WBPosInfos[f] = {commander, Turned(commander)};
        for (auto& sub : SubFormationDatasArray) {
            auto& slots = sub.FPosInfos[f];
            slots.left.Allocate(sub.FullStrength);
            slots.right.Allocate(sub.FullStrength);
            // Slots keep their stored order, which is the order the authored path sorted them
            // into; nothing is shuffled again on loading.
            for (int32_t i = 0; i < sub.FullStrength; ++i) {
                WarPos pos;
                pos.Row = ReadLocal(reader, shape + " slot row");
                pos.Col = ReadLocal(reader, shape + " slot column");
                slots.left.Add(pos);
                slots.right.Add(Turned(pos));
            }
        }
        // Runs once all sub-formations of the shape are filled, as it compares slots across them.
        // The authored path needs no such test, since a drawn cell holds a single value.
        if (auto fault = FindOverlap(*this, f)) reader.Fail(shape, *fault);
    }
    DeploymentSpaceCols = reader.ReadByte("DeploymentSpaceCols");
}

FormationData::FormationData(TroopType wbType, const std::vector<std::vector<int32_t>>& datas,
                             platform::RandomStream& random, std::string_view where)
    : WBType(wbType) {
    if (!IsCommanderKind(WBType))
        SourceFail(where, "WBType", fmt::format("{} is not a commander kind", TroopTypeLabel(WBType)));
    // Must precede any access to datas: the header is read at index 0 and the last shape row is at
    // 1 + 7 x 7 + 6 = 56.
    if (datas.size() != static_cast<size_t>(SOURCE_ROW_COUNT))
        SourceFail(where, "datas",
                   fmt::format("{} rows, expected {} (a header and 7 rows for each of the 8 shapes)",
                               datas.size(), SOURCE_ROW_COUNT));
    const auto& header = datas[0];
    if (header.size() != 4)
        SourceFail(
            where, "datas[0]",
            fmt::format("the header has {} values, expected 4 (unit type, commander weight x 10, total "
                        "strength, sub-formation count)",
                        header.size()));
    UnitType = static_cast<TroopType>(header[0]);
    if (!IsTroopKind(UnitType))
        SourceFail(where, "datas[0][0]", fmt::format("{} is not a troop kind", header[0]));
    // The weight is given in tenths, so 3 means 0.3. The upper limit keeps the share left for the
    // sub-formations from going below zero.
    if (header[1] < 0 || header[1] > 12)
        SourceFail(where, "datas[0][1]",
                   fmt::format("commander weight x 10 = {} is outside 0..12 (the whole formation weighs 1.2)",
                               header[1]));
    WBFPWeight = static_cast<float>(header[1]) / 10.0f;
    // Limited to 0..255 because Serialize writes the total, like the sub-formation count below, as
    // one byte.
    if (header[2] < 0 || header[2] > 255)
        SourceFail(where, "datas[0][2]", fmt::format("total strength {} is outside 0..255", header[2]));
    TotalUnitStrength = header[2];
    if (header[3] < 0 || header[3] > 255)
        SourceFail(where, "datas[0][3]", fmt::format("sub-formation count {} is outside 0..255", header[3]));
    const int32_t subCount = header[3];
    SubFormationDatasArray.resize(static_cast<size_t>(subCount));

    for (int32_t f = 0; f < FORMATION_COUNT_PER_CMD; ++f) {
        bool hasCommander = false;
        for (int32_t i = 0; i < EDGE; ++i) {
            // Skips the header and the earlier shapes: row 3 of shape 2 is datas[1 + 14 + 3],
            // which is datas[18].
            const int32_t rowIndex = 1 + EDGE * f + i;
            const auto& row = datas[static_cast<size_t>(rowIndex)];
            if (row.size() != static_cast<size_t>(EDGE))
                SourceFail(where, fmt::format("datas[{}]", rowIndex),
                           fmt::format("shape {} row {} has {} cells, expected 7", f, i, row.size()));
            for (int32_t j = 0; j < EDGE; ++j) {
                const int32_t b = row[static_cast<size_t>(j)];
                if (b == 0) continue;
                // Moves the origin to the middle cell: i = 0, j = 6 becomes (-3, 3).
                const WarPos pos(i - HALF, j - HALF);
                const std::string field = fmt::format("datas[{}][{}]", rowIndex, j);
                if (b == 1) {
                    if (hasCommander)
                        SourceFail(where, field, fmt::format("shape {} has a second commander cell", f));
                    hasCommander = true;
                    WBPosInfos[f] = {pos, Turned(pos)};
                    continue;
                }
                // The last two digits name the sub-formation, counted from 1, so 102 and 2 both
                // mean number 2. Plain 1 is taken by the commander, so sub-formation 1 needs a
                // value such as 101. Negative values and multiples of 100 fail the range test that
                // follows.
                const int32_t number = b < 0 ? -1 : b % 100;
                if (number < 1 || number > subCount)
                    SourceFail(where, field,
                               fmt::format("cell value {} names sub-formation {}, outside 1..{}", b, number,
                                           subCount));
                // How many slots a sub-formation has is known only after the whole drawing is
                // read, so strengths are compared afterwards.
                SubFormationDatasArray[static_cast<size_t>(number - 1)].FPosInfos[f].left.Add(pos);
            }
        }
        // Without this test a shape lacking a commander would keep the default cell in WBPosInfos,
        // and the sort below would measure from it.
        if (!hasCommander)
            SourceFail(where, fmt::format("datas[{}]", 1 + EDGE * f),
                       fmt::format("shape {} has no commander cell", f));
    }

    int32_t total = 0;
    for (size_t k = 0; k < SubFormationDatasArray.size(); ++k) {
        auto& sub = SubFormationDatasArray[k];
        // Shape 0 sets the strength the other shapes must match, because a sub-formation has a
        // single FullStrength and the record stores exactly that many slots per shape.
        const int32_t strength = sub.FPosInfos[0].left.size;
        if (strength == 0)
            SourceFail(where, "datas", fmt::format("sub-formation {} has no slots in shape 0", k + 1));
        for (int32_t f = 1; f < FORMATION_COUNT_PER_CMD; ++f)
            if (sub.FPosInfos[f].left.size != strength)
                SourceFail(where, fmt::format("datas[{}]", 1 + EDGE * f),
                           fmt::format("sub-formation {} has {} slots in shape {} but {} in shape 0", k + 1,
                                       sub.FPosInfos[f].left.size, f, strength));
        total += strength;
    }
    if (total != TotalUnitStrength)
        SourceFail(where, "datas[0][2]",
                   fmt::format("total strength {} does not match the {} slots drawn per shape",
                               TotalUnitStrength, total));

    for (auto& sub : SubFormationDatasArray) {
        for (int32_t f = 0; f < FORMATION_COUNT_PER_CMD; ++f) {
            // The comparison measures from this shape's commander, so the point is replaced before
            // each sort; after the loop it holds the commander's cell of the last shape.
            sub.curStandarPos = WBPosInfos[f].left;
            auto& slots = sub.FPosInfos[f];
            // Shuffling first lets the random stream decide among cells that CompareFormationPos
            // ranks as equal. Each list draws from the same stream, so changing the order of these
            // loops changes the resulting formations.
            slots.left.Shuffle_EngineRandomMath(random);
            slots.left.Sort(
                [&sub](const WarPos& a, const WarPos& b) { return sub.CompareFormationPos(a, b); });
            // Filled after the sort, so slot i on the right is the half turn of slot i on the
            // left.
            slots.right.Allocate(slots.left.size);
            for (const WarPos& pos : slots.left) slots.right.Add(Turned(pos));
        }
        sub.FullStrength = sub.FPosInfos[0].left.size;
        // Shares the weight not taken by the commander in proportion to slots: with a commander
        // weight of 0.3 and 9 slots in total, a sub-formation of 3 gets 3 x 0.9 / 9 = 0.3. The
        // divisor is at least 1 here, since each sub-formation was found to have slots.
        sub.FPWeight = static_cast<float>(sub.FullStrength) * (TOTAL_FP_WEIGHT_FOR_FORMATION - WBFPWeight) /
                       static_cast<float>(TotalUnitStrength);
    }
    // Weakest first, with equally strong ones kept in drawing order. From here on an index no
    // longer matches the number used in the drawing, so lookups by cell value have to come
    // earlier.
    std::stable_sort(
        SubFormationDatasArray.begin(), SubFormationDatasArray.end(),
        [](const SubFormationData& a, const SubFormationData& b) { return a.FullStrength < b.FullStrength; });

    // Starts from the commander's cell instead of a default WarRect, which would pull the cell (0,
    // 0) into the extent.
    core::WarRect extent(WBPosInfos[0].left.Row, WBPosInfos[0].left.Col, WBPosInfos[0].left.Row,
                         WBPosInfos[0].left.Col);
    for (const auto& sub : SubFormationDatasArray)
        for (const WarPos& pos : sub.FPosInfos[0].left) extent.Expand(pos);
    // The bounds are inclusive, hence the 1: columns -2..2 give a width of 5. Shape 0 alone
    // decides the width.
    DeploymentSpaceCols = extent.MaxCol - extent.MinCol + 1;
}

// Writes in the order the reading constructor expects. Failures surface as they are met, so when a
// DataError is thrown the writer may already hold part of the record.
void FormationData::Serialize(core::BinaryWriter& writer) const {
    writer.WriteByte(EnumValue(UnitType), "UnitType");
    writer.WriteByte(EnumValue(WBType), "WBType");
    writer.WriteFloat(WBFPWeight);
    writer.WriteByte(TotalUnitStrength, "TotalUnitStrength");
    writer.WriteByte(static_cast<int32_t>(SubFormationDatasArray.size()), "sub-formation count");
    for (const auto& sub : SubFormationDatasArray) {
        writer.WriteByte(sub.FullStrength, "FullStrength");
        writer.WriteFloat(sub.FPWeight);
    }
    // Just the left positions are written, the commander's before the slots of each shape.
    for (int32_t f = 0; f < FORMATION_COUNT_PER_CMD; ++f) {
        const std::string shape = fmt::format("shape {}", f);
        WriteLocal(writer, WBPosInfos[f].left.Row, shape + " commander row");
        WriteLocal(writer, WBPosInfos[f].left.Col, shape + " commander column");
        for (size_t k = 0; k < SubFormationDatasArray.size(); ++k) {
            const auto& sub = SubFormationDatasArray[k];
            const auto& slots = sub.FPosInfos[f].left;
            // The reader takes exactly FullStrength slots; any other count would misalign the file.
            if (slots.size != sub.FullStrength)
                throw core::DataError(fmt::format("{}: sub-formation {} has {} slots but FullStrength {}",
                                                  shape, k, slots.size, sub.FullStrength));
            for (const WarPos& pos : slots) {
                WriteLocal(writer, pos.Row, shape + " slot row");
                WriteLocal(writer, pos.Col, shape + " slot column");
            }
        }
    }
    writer.WriteByte(DeploymentSpaceCols, "DeploymentSpaceCols");
}

// Sets a single field and leaves the others at their TroopAttribute defaults. The tests run from
// top to bottom, and an index that none of them matches gets the critical chance bonus.
TroopAttribute FormationData::GetAttrAddByFormationIndex(int32_t formIndex) {
    TroopAttribute bonus;
    if (formIndex <= 3)
        bonus.HitRate = 100;
    else if (formIndex == LOOSE_SQUARE_FORMATION_INDEX)
        bonus.DodgeRate = 91;
    else if (formIndex == DEFAULT_INIT_FORMATION_INDEX)
        bonus.Defense = 182;
    else
        bonus.CriticalChance = 100;
    return bonus;
}

}  // namespace data
