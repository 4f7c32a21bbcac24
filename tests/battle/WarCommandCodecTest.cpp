// The typed commands travel as the recorded notification tables: the layout is pinned here with
// the literal wire keys, so a change to the codec or to GameStrings that would change recordings
// fails.
#include "battle/WarCommandCodec.h"

#include <gtest/gtest.h>

#include <optional>

namespace battle {
namespace {

TEST(WarCommandCodec, EachCommandHasTheRecordedLayoutAndDecodesBack) {
    struct Case {
        WarCommand command;
        Notification table;
    };
    const Case cases[] = {
        {ChangeFormationCommand{3, 6}, Notification{{"i", 3}, {"t", 0}, {"f", 6}}},
        {MoveCommand{4, core::WarPos(17, -2)}, Notification{{"i", 4}, {"t", 1}, {"r", 17}, {"e", -2}}},
        {AttackCommand{5, 12}, Notification{{"i", 5}, {"t", 2}, {"1", 12}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WarCommandCodec::Encode(c.command), c.table);
        EXPECT_EQ(WarCommandCodec::Decode(c.table), std::optional<WarCommand>(c.command));
        EXPECT_EQ(CommandItemId(c.command), c.table.Get("i"));
    }
}

TEST(WarCommandCodec, TablesThatAreNoCommandDecodeToNothingAndExtraKeysAreIgnored) {
    const Notification noCommand[] = {
        Notification{{"t", 1}, {"r", 3}, {"e", 3}},  // no item
        Notification{{"i", 0}, {"r", 3}, {"e", 3}},  // no type
        Notification{{"i", 0}, {"t", 1}, {"r", 3}},  // move without a column
        Notification{{"i", 0}, {"t", 0}},            // shape without an index
        Notification{{"i", 0}, {"t", 2}},            // attack without a target
        Notification{{"i", 0}, {"t", 7}, {"f", 1}},  // unknown type
    };
    for (const Notification& table : noCommand)
        EXPECT_EQ(WarCommandCodec::Decode(table), std::nullopt) << ::testing::PrintToString(table.Entries());
    EXPECT_EQ(WarCommandCodec::Decode(Notification{{"e", 9}, {"i", 2}, {"x", 1}, {"t", 1}, {"r", 8}}),
              std::optional<WarCommand>(MoveCommand{2, core::WarPos(8, 9)}));
}

}  // namespace
}  // namespace battle
