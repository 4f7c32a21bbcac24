/*
 * Tests formation data along its whole path: grids from the source table are converted to
 * FormationData, written to bytes, read back and looked up through FormationManager, and
 * FormationWarData then refers to the loaded records. The helpers build one valid set of grids,
 * and the refusal tests damage a single value in it and check that the error names the place.
 * Conversion shuffles with a seeded random stream, so only slots that tie in the ordering depend
 * on the seed. FormationManager is a shared instance, which the fixture reloads before each of its
 * tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>

#include "DataFixtures.h"
#include "data/FormationData.h"
#include "data/FormationManager.h"
#include "data/FormationWarData.h"

using core::WarPos;
using data::FormationData;
using data::FormationManager;
using data::FormationWarData;
using data::TroopType;
using fixtures::Bytes;
using fixtures::ExpectDataError;
using fixtures::Row;

namespace {

using Datas = std::vector<std::vector<int32_t>>;

struct Cell {
    WarPos pos;
    int32_t value;
};
struct Shape {
    WarPos commander{0, 0};
    std::vector<Cell> cells;
};

// Sub-formation 1 (written 101) has four slots, sub-formation 2 (written 2 or 102) two.
Shape DefaultShape() {
    // A cell value of 1 marks the commander, so sub-formation 1 has to be written as 101, while
    // sub-formation 2 may appear as 2 or 102. Both spellings are used here for the same
    // sub-formation.
    return {{0, 0},
            {{{2, 2}, 101}, {{0, 2}, 101}, {{-1, 0}, 101}, {{1, 1}, 101}, {{3, -3}, 2}, {{-3, 3}, 102}}};
}

std::array<Shape, 8> Shapes() {
    std::array<Shape, 8> shapes;
    shapes.fill(DefaultShape());
    // Entries 4 and 5 are the two slots of sub-formation 2. Moving them from columns -3 and 3 to
    // -1 and 1 narrows shape 0 to four columns, which makes its width differ from the full seven
    // of the default shape.
    shapes[0].cells[4] = {{3, -1}, 2};
    shapes[0].cells[5] = {{-3, 1}, 102};
    // With the commander in a corner, ordering around the grid centre instead of the commander
    // would give a different slot order.
    shapes[5] = {
        {-3, -3},
        {{{-1, -1}, 101}, {{-3, -1}, 101}, {{-2, -2}, 101}, {{-3, -2}, 101}, {{3, 3}, 2}, {{2, 3}, 2}}};
    return shapes;
}

Datas MakeDatas(std::vector<int32_t> header, const std::array<Shape, 8>& shapes) {
    Datas datas{std::move(header)};
    for (const auto& shape : shapes) {
        std::vector<std::vector<int32_t>> grid(7, std::vector<int32_t>(7, 0));
        // Positions run from -3 to 3 and are moved by 3 to index the 7 x 7 grid, so a position
        // outside that range would index past the vectors. Cells are written after the commander,
        // and a later entry on the same square replaces an earlier one.
        grid[shape.commander.Row + 3][shape.commander.Col + 3] = 1;
        for (const auto& cell : shape.cells) grid[cell.pos.Row + 3][cell.pos.Col + 3] = cell.value;
        datas.insert(datas.end(), grid.begin(), grid.end());
    }
    return datas;
}

Datas GoodDatas(int32_t unitType = 1) {
    return MakeDatas({unitType, 3, 6, 2}, Shapes());
}

FormationData Convert(const Datas& datas, TroopType wbType = TroopType::CMD_GLADIATOR_1, uint64_t seed = 7) {
    // A fresh stream for each call means that equal seeds give equal shuffles, whatever was
    // converted before.
    platform::RandomStream random(seed);
    return FormationData(wbType, datas, random, "formations.json: record 1 (CMD_GLADIATOR_1)");
}

std::vector<WarPos> Slots(const FormationData& data, size_t sub, int32_t shape, int32_t key = 0) {
    // The sub index follows the order by strength after conversion, not the numbers in the grid: 0
    // is the two-slot sub-formation and 1 the four-slot one. Key 0 is the layout as drawn and key
    // 2 the same layout turned by 180 degrees.
    return data.SubFormationDatasArray[sub].FPosInfos[shape][key].ToArray();
}

std::vector<uint8_t> FileOf(std::initializer_list<FormationData> records) {
    return FormationManager::WriteRecords(std::vector<FormationData>(records));
}

}  // namespace

TEST(FormationDataTest, SourceConversionOrdersSlotsAroundTheCommanderOfEachShape) {
    const FormationData data = Convert(GoodDatas());
    EXPECT_EQ(data.WBType, TroopType::CMD_GLADIATOR_1);
    EXPECT_EQ(data.UnitType, TroopType::SWORD);
    EXPECT_FLOAT_EQ(data.WBFPWeight, 0.3f);
    EXPECT_EQ(data.TotalUnitStrength, 6);
    ASSERT_EQ(data.SubFormationDatasArray.size(), 2u);

    // Sorted by strength: the two-slot sub-formation first.
    const auto& small = data.SubFormationDatasArray[0];
    const auto& large = data.SubFormationDatasArray[1];
    EXPECT_EQ(small.FullStrength, 2);
    EXPECT_EQ(large.FullStrength, 4);
    // The sub-formations share 0.9 by strength: 2 of 6 slots give 0.3 and 4 of 6 give 0.6.
    EXPECT_FLOAT_EQ(small.FPWeight, 2 * 0.9f / 6);
    EXPECT_FLOAT_EQ(large.FPWeight, 4 * 0.9f / 6);

    // Nearest first; at equal distance (0, 2) before the diagonal (2, 2).
    EXPECT_EQ(Slots(data, 1, 1), (std::vector<WarPos>{{-1, 0}, {1, 1}, {0, 2}, {2, 2}}));
    // Shape 5 orders around its own commander cell (-3, -3).
    EXPECT_EQ(data.WBPosInfos[5].left, WarPos(-3, -3));
    // The commander's position is turned as well, so (-3, -3) under key 0 becomes (3, 3) under key
    // 2.
    EXPECT_EQ(data.WBPosInfos[5][2], WarPos(3, 3));
    EXPECT_EQ(Slots(data, 1, 5), (std::vector<WarPos>{{-3, -2}, {-2, -2}, {-3, -1}, {-1, -1}}));
    // Seen from (-3, -3), both slots are 6 away by the larger axis difference. The smaller other
    // difference decides, 5 against 6, so (2, 3) comes first.
    EXPECT_EQ(Slots(data, 0, 5), (std::vector<WarPos>{{2, 3}, {3, 3}}));
    // A true tie keeps whatever order the shuffle gave, but holds the right cells.
    auto tied = Slots(data, 0, 0);
    // (3, -1) and (-3, 1) are each 3 and 1 away from the commander, so the comparison cannot
    // separate them and the test sorts them before comparing.
    std::sort(tied.begin(), tied.end());
    EXPECT_EQ(tied, (std::vector<WarPos>{{-3, 1}, {3, -1}}));

    // Key 2 is key 0 turned by 180 degrees, slot for slot.
    for (size_t sub = 0; sub < 2; ++sub)
        for (int32_t f = 0; f < 8; ++f) {
            const auto left = Slots(data, sub, f, 0);
            const auto right = Slots(data, sub, f, 2);
            ASSERT_EQ(left.size(), right.size());
            for (size_t i = 0; i < left.size(); ++i) EXPECT_EQ(right[i], WarPos(-left[i].Row, -left[i].Col));
        }
    // Shape 0 spans columns -1..2.
    EXPECT_EQ(data.DeploymentSpaceCols, 4);
    // Only keys 0 and 2 are used for a position here, and key 1 has to throw.
    EXPECT_THROW((void)data.WBPosInfos[0][1], std::out_of_range);
}

TEST(FormationDataTest, ConversionIsReproducibleForOneSeedAndRoundTripsThroughTheFile) {
    const auto first = FileOf({Convert(GoodDatas(), TroopType::CMD_GLADIATOR_1, 42)});
    const auto second = FileOf({Convert(GoodDatas(), TroopType::CMD_GLADIATOR_1, 42)});
    EXPECT_EQ(first, second);
    // Byte 0 holds the record count. Each sub-formation takes 5 bytes starting at byte 9, and the
    // shapes start at byte 19. A shape has one commander and six slots at two bytes each, which
    // makes 14. The last byte is DeploymentSpaceCols.
    ASSERT_EQ(first.size(), 132u);  // 1 + 8 header + 2 x 5 + 8 x 14 + 1

    const auto records = FormationManager::ReadRecords(first, "DB/F");
    ASSERT_EQ(records.size(), 1u);
    // Writing the record again must give identical bytes, which covers every stored field without
    // comparing them one by one.
    EXPECT_EQ(FileOf({records[0]}), first);
    EXPECT_EQ(records[0].DeploymentSpaceCols, 4);
    EXPECT_EQ(Slots(records[0], 1, 5), (std::vector<WarPos>{{-3, -2}, {-2, -2}, {-3, -1}, {-1, -1}}));
    // The 14 bytes of a shape have room for only one layout, so the reader has to derive the
    // turned one: (-3, -2) becomes (3, 2), with the slot order unchanged.
    EXPECT_EQ(Slots(records[0], 1, 5, 2), (std::vector<WarPos>{{3, 2}, {2, 2}, {3, 1}, {1, 1}}));
}

TEST(FormationDataTest, StoredPositionsAreOffsetByThree) {
    auto bytes = FileOf({Convert(GoodDatas())});
    // Shape 0: commander at bytes 19-20, then the small sub-formation's first slot at 21-22.
    ASSERT_EQ(bytes[19], 3);
    ASSERT_EQ(bytes[20], 3);
    // A stored 0 and 6 stand for row 0 - 3 = -3 and column 6 - 3 = 3. That square is free in shape
    // 0, so the change is not refused as a shared cell, and the key 2 position follows from the
    // edited one.
    bytes[21] = 0;
    bytes[22] = 6;
    const auto records = FormationManager::ReadRecords(bytes, "DB/F");
    EXPECT_EQ(records[0].WBPosInfos[0][0], WarPos(0, 0));
    EXPECT_EQ(Slots(records[0], 0, 0, 0)[0], WarPos(-3, 3));
    EXPECT_EQ(Slots(records[0], 0, 0, 2)[0], WarPos(3, -3));
}

// The expected places follow from the row formula. Shape 3 starts at 1 + 7 x 3 = 22 and row 4 of
// shape 6 is 1 + 42 + 4 = 47. A missing commander is reported at the first row of its shape, 15.
// For two commanders the grid is scanned from the top, so the added one at row 50 is met first and
// the regular one at [53][3] is called the second.
TEST(FormationDataTest, SourceConversionRefusals) {
    struct Case {
        const char* what;
        std::function<void(Datas&)> edit;
        std::vector<std::string_view> parts;
        TroopType wbType = TroopType::CMD_GLADIATOR_1;
    };
    // Row index of shape f, grid row i is 1 + 7f + i; cell (r, c) is at grid row r + 3, column c + 3.
    const std::vector<Case> cases = {
        {"missing row", [](Datas& d) { d.pop_back(); }, {"field datas:", "56 rows"}},
        {"short header", [](Datas& d) { d[0].pop_back(); }, {"datas[0]", "header"}},
        {"commander as unit", [](Datas& d) { d[0][0] = 151; }, {"datas[0][0]", "not a troop kind"}},
        {"weight too large", [](Datas& d) { d[0][1] = 13; }, {"datas[0][1]", "outside 0..12"}},
        {"strength too large", [](Datas& d) { d[0][2] = 300; }, {"datas[0][2]", "0..255"}},
        {"sub-formation 3 of 2",
         [](Datas& d) { d[1 + 7 * 3 + 0][0] = 103; },
         {"datas[22][0]", "outside 1..2"}},
        {"sub-formation 0", [](Datas& d) { d[1 + 7 * 3 + 0][0] = 100; }, {"datas[22][0]", "outside 1..2"}},
        {"negative cell", [](Datas& d) { d[1 + 7 * 3 + 0][0] = -5; }, {"datas[22][0]"}},
        {"short row", [](Datas& d) { d[1 + 7 * 6 + 4].pop_back(); }, {"datas[47]", "shape 6 row 4"}},
        {"unequal slot counts",
         [](Datas& d) { d[1 + 7 * 4 + 5][5] = 0; },
         {"shape 4", "sub-formation 1", "3 slots"}},
        {"no commander",
         [](Datas& d) { d[1 + 7 * 2 + 3][3] = 0; },
         {"datas[15]", "shape 2 has no commander"}},
        {"two commanders", [](Datas& d) { d[1 + 7 * 7 + 0][0] = 1; }, {"datas[53][3]", "second commander"}},
        {"totals", [](Datas& d) { d[0][2] = 7; }, {"datas[0][2]", "does not match"}},
        {"unused sub-formation", [](Datas& d) { d[0][3] = 3; }, {"sub-formation 3 has no slots"}},
        {"troop kind as key", [](Datas&) {}, {"WBType", "SWORD"}, TroopType::SWORD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Datas datas = GoodDatas();
        // Each case edits its own fresh copy, so no damage carries over. The case with the troop
        // kind as key leaves the grids alone and changes only the type passed to the conversion.
        c.edit(datas);
        try {
            Convert(datas, c.wbType);
            ADD_FAILURE() << "accepted";
        } catch (const core::DataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("formations.json: record 1 (CMD_GLADIATOR_1)"), std::string::npos)
                << message;
            // The parts come from a vector, which ExpectDataError cannot take because it expects
            // an initializer list, so the check is written out here.
            for (auto part : c.parts)
                EXPECT_NE(message.find(part), std::string::npos) << part << " in " << message;
        }
    }
}

TEST(FormationDataTest, ReaderRefusals) {
    const auto good = FileOf({Convert(GoodDatas())});
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> edit;
        std::vector<std::string_view> parts;
    };
    // The edits use fixed offsets: byte 1 is UnitType, 2 is WBType, 7 is TotalUnitStrength, 9 is
    // the first FullStrength, 19-20 are the commander of shape 0, and 21-24 are the two slots of
    // the smaller sub-formation. A stored 7 would be row 4, outside -3..3. Setting byte 9 to 0
    // also upsets the total, yet the error about the empty sub-formation is the one expected.
    const std::vector<Case> cases = {
        {"troop kind as key", [](auto& b) { b[2] = 5; }, {"record 0", "WBType", "not a commander kind"}},
        {"commander as unit", [](auto& b) { b[1] = 151; }, {"record 0", "UnitType"}},
        {"position off the grid",
         [](auto& b) { b[19] = 7; },
         {"(CMD_GLADIATOR_1)", "shape 0 commander row", "outside"}},
        {"two slots on a cell", [](auto& b) { b[23] = b[21], b[24] = b[22]; }, {"shape 0", "another slot"}},
        {"slot on the commander",
         [](auto& b) { b[21] = b[19], b[22] = b[20]; },
         {"shape 0", "the commander"}},
        {"totals", [](auto& b) { b[7] = 7; }, {"TotalUnitStrength", "add up to 6"}},
        {"empty sub-formation", [](auto& b) { b[9] = 0; }, {"FullStrength", "without slots"}},
        {"trailing byte", [](auto& b) { b.push_back(0); }, {"unexpected bytes"}},
        {"truncated", [](auto& b) { b.pop_back(); }, {"DeploymentSpaceCols"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = good;
        c.edit(bytes);
        std::vector<std::string_view> parts = c.parts;
        // Every refusal must also name the source passed to ReadRecords.
        parts.push_back("DB/F");
        try {
            FormationManager::ReadRecords(bytes, "DB/F");
            ADD_FAILURE() << "accepted";
        } catch (const core::DataError& e) {
            const std::string message = e.what();
            for (auto part : parts)
                EXPECT_NE(message.find(part), std::string::npos) << part << " in " << message;
        }
    }
    auto twice = FileOf({Convert(GoodDatas())});
    // Joins two copies of the record into one file: the count is raised to 2, and the second copy
    // is appended without its own count byte.
    twice[0] = 2;
    twice.insert(twice.end(), good.begin() + 1, good.end());
    ExpectDataError([&] { FormationManager::ReadRecords(twice, "DB/F"); },
                    {"DB/F", "record 1 (CMD_GLADIATOR_1)", "duplicate"});
}

TEST(FormationDataTest, ShapeBonusAndSlotComparison) {
    struct Bonus {
        int32_t hit, defense, dodge, critical;
    };
    // Columns are hit, defense, dodge, critical, and each shape raises just one of them. Starting
    // from a default TroopAttribute also checks that the bonus leaves the other attributes at
    // their defaults.
    const Bonus expected[8] = {{100, 0, 0, 0}, {100, 0, 0, 0}, {100, 0, 0, 0}, {100, 0, 0, 0},
                               {0, 182, 0, 0}, {0, 0, 91, 0},  {0, 0, 0, 100}, {0, 0, 0, 100}};
    for (int32_t f = 0; f < 8; ++f) {
        data::TroopAttribute want;
        want.HitRate = expected[f].hit;
        want.Defense = expected[f].defense;
        want.DodgeRate = expected[f].dodge;
        want.CriticalChance = expected[f].critical;
        EXPECT_EQ(FormationData::GetAttrAddByFormationIndex(f), want) << "shape " << f;
    }

    data::SubFormationData sub;
    // The comparison measures from curStandarPos, so it has to be set before comparing. With (2,
    // 2) as reference further down, (2, 2) is at distance 0 and now beats (0, 2), the reverse of
    // the result around (0, 0).
    sub.curStandarPos = {0, 0};
    EXPECT_LT(sub.CompareFormationPos({0, 2}, {2, 2}), 0);
    EXPECT_GT(sub.CompareFormationPos({2, 2}, {0, 2}), 0);
    EXPECT_LT(sub.CompareFormationPos({1, 1}, {0, 2}), 0);  // nearer beats straighter
    // Two straight positions at distance 2 compare as equal, which is the case where the shuffle
    // decides the order during conversion.
    EXPECT_EQ(sub.CompareFormationPos({0, 2}, {-2, 0}), 0);
    sub.curStandarPos = {2, 2};
    EXPECT_LT(sub.CompareFormationPos({2, 2}, {0, 2}), 0);
}

class FormationTableTest : public ::testing::Test {
protected:
    // The manager outlives a single test and one test below empties it, so the table is loaded
    // anew each time. Loading replaces the previous contents.
    void SetUp() override {
        // Two formations lead swordsmen; the earlier one in the file is the archer's.
        FormationManager::Instance().LoadDatas(FileOf({Convert(GoodDatas(1), TroopType::CMD_ARCHER_1),
                                                       Convert(GoodDatas(1), TroopType::CMD_GLADIATOR_1),
                                                       Convert(GoodDatas(4), TroopType::CMD_DWARF_1)}));
    }
    const FormationManager& manager = FormationManager::Instance();
};

TEST_F(FormationTableTest, LookupsByCommanderAndByTroop) {
    ASSERT_EQ(manager.FormationDataList().size, 3);
    EXPECT_EQ(manager.FormationDataList()[2]->WBType, TroopType::CMD_DWARF_1);
    EXPECT_EQ(manager.GetFormationDataByType(TroopType::CMD_GLADIATOR_1)->WBType, TroopType::CMD_GLADIATOR_1);
    // The two lookups treat a missing entry differently: by commander it throws, by troop it
    // returns a null pointer that the caller has to check. If several formations lead the same
    // troop, the first in file order is returned.
    EXPECT_THROW(manager.GetFormationDataByType(TroopType::CMD_WITCH_1), std::out_of_range);
    EXPECT_EQ(manager.GetFormationDataByTroopType(TroopType::SWORD)->WBType, TroopType::CMD_ARCHER_1);
    EXPECT_EQ(manager.GetFormationDataByTroopType(TroopType::LONG_BOW)->WBType, TroopType::CMD_DWARF_1);
    EXPECT_EQ(manager.GetFormationDataByTroopType(TroopType::CATAPULT), nullptr);
}

TEST_F(FormationTableTest, StoredWarDataRoundTripsAndRefusesUnknownValues) {
    // The record is four single bytes: WBType, SlotIndex, ForLevelIndex and InitFormIndex. The
    // values 8 and 7 are the highest accepted for the last two, as the refusals below reject 9 and
    // 8.
    const auto bytes = Bytes{}.u8(152).u8(4).u8(8).u8(7).v;
    core::BinaryReader reader(bytes, "U_KEY");
    const FormationWarData read(reader);
    EXPECT_EQ(read.BaseData, manager.GetFormationDataByType(TroopType::CMD_ARCHER_1));
    EXPECT_EQ(read.SlotIndex, 4);
    EXPECT_EQ(read.ForLevelIndex, 8);
    EXPECT_EQ(read.InitFormIndex, 7);
    core::BinaryWriter writer;
    read.Serialize(writer);
    EXPECT_EQ(writer.Bytes(), bytes);

    struct Case {
        std::vector<uint8_t> bytes;
        const char* field;
    };
    const Case cases[] = {
        {{161, 0, 0, 0}, "WBType"},  // a commander kind without formation data
        {{1, 0, 0, 0}, "WBType"},          {{152, 0, 9, 0}, "ForLevelIndex"},
        {{152, 0, 0, 8}, "InitFormIndex"}, {{152, 0, 0}, "InitFormIndex"},
    };
    for (const auto& c : cases) {
        core::BinaryReader bad(c.bytes, "U_KEY");
        bad.SetRecord("army 0");
        // The braces matter: FormationWarData(bad); with parentheses would declare a new variable
        // named bad instead of constructing from the reader.
        ExpectDataError([&] { FormationWarData{bad}; }, {"U_KEY", "army 0", c.field});
    }
}

TEST_F(FormationTableTest, WarDataFromSourceReadsThreeKeysPerSlot) {
    // Slot 2 reads "6", "7" and "8" only; the other keys are deliberately unusable.
    const nlohmann::json row = {{"0", "NOT_A_TROOP"}, {"1", 99}, {"6", "LONG_BOW"}, {"7", 3}, {"8", 5}};
    // A slot reads the keys 3 x slot, +1 and +2, so slot 2 reads 6, 7 and 8. The troop name
    // selects the formation through its UnitType, and LONG_BOW leads to the dwarf's.
    const FormationWarData slot2(2, Row(row, "campaign.json", "3"));
    EXPECT_EQ(slot2.BaseData->WBType, TroopType::CMD_DWARF_1);
    EXPECT_EQ(slot2.SlotIndex, 2);
    EXPECT_EQ(slot2.ForLevelIndex, 3);
    EXPECT_EQ(slot2.InitFormIndex, 5);

    struct Case {
        nlohmann::json row;
        const char* key;
    };
    // Slot 1 reads keys 3, 4 and 5. SWORD has a formation in the fixture, so those rows get past
    // the first key and fail at the intended later one, including the row where "5" is absent.
    const Case cases[] = {
        {{{"3", "PIKE"}, {"4", 0}, {"5", 0}}, "\"3\""},  {{{"3", "CATAPULT"}, {"4", 0}, {"5", 0}}, "\"3\""},
        {{{"3", "SWORD"}, {"4", 9}, {"5", 0}}, "\"4\""}, {{{"3", "SWORD"}, {"4", 0}, {"5", -1}}, "\"5\""},
        {{{"3", "SWORD"}, {"4", 0}}, "\"5\""},
    };
    for (const auto& c : cases)
        ExpectDataError([&] { FormationWarData(1, Row(c.row, "campaign.json", "3")); },
                        {"campaign.json", "3", c.key});
}

TEST_F(FormationTableTest, WarDataFromCodeIsStrictAndKeepsItsRecordAcrossAReload) {
    const FormationWarData opponent(TroopType::CMD_GLADIATOR_1, 6, 2, 4);
    EXPECT_EQ(opponent.BaseData->UnitType, TroopType::SWORD);
    // Bad arguments from code give std::out_of_range, while the same limits in stored or source
    // data give a DataError that names the record.
    EXPECT_THROW(FormationWarData(TroopType::CMD_WITCH_1, 0, 0, 0), std::out_of_range);
    EXPECT_THROW(FormationWarData(TroopType::CMD_GLADIATOR_1, 0, 9, 0), std::out_of_range);
    EXPECT_THROW(FormationWarData(TroopType::CMD_GLADIATOR_1, 0, 0, 8), std::out_of_range);

    // Loading a file with no records empties the table. The object created before must still read
    // its formation through BaseData, although the manager no longer finds it.
    FormationManager::Instance().LoadDatas(FileOf({}));
    EXPECT_FALSE(manager.HasFormationData(TroopType::CMD_GLADIATOR_1));
    EXPECT_EQ(opponent.BaseData->WBType, TroopType::CMD_GLADIATOR_1);
    EXPECT_EQ(opponent.BaseData->SubFormationDatasArray.size(), 2u);
}
