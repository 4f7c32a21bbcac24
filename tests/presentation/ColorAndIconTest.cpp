// Side colours, the tint palette and the unit icon files.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/DataError.h"
#include "platform/EngineRandom.h"
#include "presentation/ColorManager.h"
#include "presentation/IconManager.h"
#include "support/ErrorsAndBytes.h"

namespace presentation {
namespace {

using testsupport::ExceptionOf;

using data::TroopType;

// Checks that each side gets its fixed colour, that random tints come evenly from one palette, and
// that unit icons go through a byte file into textures. The colour tests use the shared
// ColorManager, while each icon test makes its own IconManager, so loaded icons do not pass from
// one test to the next. Icon files are built in memory: an IconFixture holds one record, IconFile
// writes the records to bytes, and the tests load those bytes whole or damaged.
TEST(ColorManagerTest, SideColoursByGroupAndOtherGroupsLeaveTheColour) {
    const auto& colors = ColorManager::Instance();
    battle::PlayerInfos side;
    side.MainColor = {0.1f, 0.2f, 0.3f, 1};
    // Groups 2 and -1 are tried first, while the colour is still the odd value set above; after
    // group 1 or 0 an unwanted write could be hidden by a palette colour.
    colors.SetupColorForPlayerInfos(side, 2);
    EXPECT_EQ(side.MainColor, (platform::Color{0.1f, 0.2f, 0.3f, 1}));
    colors.SetupColorForPlayerInfos(side, -1);
    EXPECT_EQ(side.MainColor, (platform::Color{0.1f, 0.2f, 0.3f, 1}));
    colors.SetupColorForPlayerInfos(side, 1);
    EXPECT_EQ(side.MainColor, platform::Color::FromBytes(228, 111, 109));
    colors.SetupColorForPlayerInfos(side, 0);
    EXPECT_EQ(side.MainColor, platform::Color::FromBytes(95, 143, 226));
    EXPECT_EQ(ColorManager::LIVE_BAR_DANGER_COLOR, platform::Color::FromBytes(255, 84, 60));
    EXPECT_EQ(colors.GetTroopColor(data::TroopColorType::PINK), platform::Color::FromBytes(226, 74, 219));
    EXPECT_EQ(colors.GetTroopColor(data::TroopColorType::BLACK), platform::Color::FromBytes(57, 54, 60));
}

TEST(ColorManagerTest, RandomTintsCoverThePaletteEvenlyFromTheGeneralStreamOnly) {
    auto& colors = ColorManager::Instance();
    // A fixed seed makes the 90000 draws, and so the counts below, the same on every run.
    platform::EngineRandom::SeedAll(11);
    // This is a copy of the stream, not a reference, so it keeps the state from before the draws.
    platform::RandomStream decisions = platform::EngineRandom::Decisions();
    std::map<int, int> counts;
    constexpr int DRAWS = 90000;
    for (int i = 0; i < DRAWS; ++i) {
        const platform::Color c = colors.GetRandomColor_UnitRandom();
        // The index stays -1 when no palette entry equals the drawn colour, and the assertion
        // below then stops the test.
        int index = -1;
        for (int k = 0; k < ColorManager::TROOP_COLOR_COUNT; ++k)
            if (colors.RandomColorArray()[static_cast<size_t>(k)] == c) index = k;
        ASSERT_GE(index, 0) << "not a palette colour";
        ++counts[index];
    }
    ASSERT_EQ(counts.size(), 9u);
    // An even spread is 90000 / 9 = 10000 draws a colour; 400 either way is a little over four
    // standard deviations.
    for (const auto& [index, count] : counts) EXPECT_NEAR(count, DRAWS / 9, 400) << index;
    // The copy and the live stream give the same next value only if no tint draw advanced the live
    // one.
    EXPECT_EQ(platform::EngineRandom::Decisions().Value(), decisions.Value()) << "the AI stream moved";
}

struct IconFixture {
    std::vector<uint8_t> pixels;
    UnitIconRecord record;
    // Every pixel byte gets the same shade, so any channel read back from a texture tells which
    // fixture it came from.
    IconFixture(TroopType type, uint8_t shade) : pixels(UnitIconRecord::PIXEL_BYTES, shade) {
        record.MType = type;
        record.pixels = pixels;
    }
};

// Records keep the order of the list, which is the order the "icon 1" style positions in the error
// messages count from, starting at 0.
std::vector<uint8_t> IconFile(const std::vector<const IconFixture*>& icons) {
    std::vector<UnitIconRecord> records;
    for (const auto* icon : icons) records.push_back(icon->record);
    return UnitIconRecord::WriteFile(records);
}

TEST(IconManagerTest, IconsLoadByTypeAndAMissingIconIsNone) {
    IconManager icons;
    icons.LoadUnitIcons(IconFile({}), "test/UID_1");
    EXPECT_EQ(icons.UnitIconCount(), 0);

    IconFixture archer(TroopType::CMD_ARCHER_1, 10);
    IconFixture sword(TroopType::SWORD, 20);
    const auto bytes = IconFile({&archer, &sword});
    // Four bytes come first, then 4194305 for each icon: 1024 * 1024 * 4 pixel bytes and one byte
    // for the type.
    ASSERT_EQ(bytes.size(), 4 + 2 * 4'194'305u);
    icons.LoadUnitIcons(bytes, "test/UID_2");
    ASSERT_EQ(icons.UnitIconCount(), 2);
    const auto texture = icons.GetUnitIconByType(TroopType::SWORD);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 1024);
    EXPECT_EQ(texture->Height(), 1024);
    // The last pixel shows that the whole image arrived, and 20 is the sword's shade where the
    // archer's is 10.
    EXPECT_EQ(texture->GetPixel(1023, 1023).g, 20);
    EXPECT_EQ(icons.GetUnitIconByType(TroopType::CMD_WITCH_1), nullptr);
    EXPECT_THROW(icons.GetFormationIcon(8), std::out_of_range);
}

TEST(IconManagerTest, BadIconFilesAreRefusedAndAddNothing) {
    IconManager icons;
    IconFixture archer(TroopType::CMD_ARCHER_1, 10);
    icons.LoadUnitIcons(IconFile({&archer}), "test/UID_1");
    IconFixture witch(TroopType::CMD_WITCH_1, 30);
    auto unknown = IconFile({&witch});
    // Offset 4 is the first byte after the four leading ones, which is the type of icon 0.
    unknown[4] = 200;
    auto cut = IconFile({&witch});
    cut.pop_back();
    auto trailing = IconFile({&witch});
    trailing.push_back(1);
    struct Case {
        std::vector<uint8_t> bytes;
        const char* expected;
    };
    // The first case puts a good new icon before the duplicate, so a loader that added icons as it
    // read them would be left with two.
    const Case cases[] = {
        {IconFile({&witch, &archer}), "icon 1 (CMD_ARCHER_1): that type has an icon already"},
        {IconFile({&witch, &witch}), "icon 1 (CMD_WITCH_1): that type has an icon already"},
        {unknown, "icon 0: field MType: 200 is not a known value"},
        {cut, "field count: 1 icons"},
        {trailing, "1 unexpected bytes"},
    };
    // The archer loaded at the start stays in place, so a count of 1 after each case means that
    // nothing was added or lost.
    for (const auto& c : cases) {
        const std::string message = ExceptionOf([&] { icons.LoadUnitIcons(c.bytes, "test/UID_3"); });
        EXPECT_NE(message.find("test/UID_3"), std::string::npos) << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        EXPECT_EQ(icons.UnitIconCount(), 1);
    }
    EXPECT_NE(ExceptionOf([&] { icons.LoadUnitIcons(9); }).find("DB/UID_9"), std::string::npos);
}

}  // namespace
}  // namespace presentation
