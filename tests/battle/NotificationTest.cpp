/*
 * Pins down the battle's small ordered record of keys and integers. Entries stay in insertion
 * order, a key has one or two characters, and a refused Set leaves the record as it was. Each test
 * builds its own records, so the tests share no state.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "battle/Notification.h"

using battle::Notification;

TEST(NotificationTest, KeepsInsertionOrderAndReplacesExistingKeysInPlace) {
    Notification n{{"i", 7}, {"t", 1}, {"r", 3}};
    n.Set("e", 4);
    n.Set("t", 2);  // an existing key keeps its slot
    const std::vector<std::pair<std::string, int32_t>> expected = {{"i", 7}, {"t", 2}, {"r", 3}, {"e", 4}};
    EXPECT_EQ(n.Entries(), expected);
    EXPECT_EQ(n.Count(), 4);
    EXPECT_EQ(n.Get("r"), 3);
    EXPECT_EQ(n.TryGet("1"), std::nullopt);
    EXPECT_FALSE(n.Has("ii"));  // a key is matched whole, not by prefix
    EXPECT_THROW(n.Get("f"), std::out_of_range);
}

TEST(NotificationTest, TwoCharacterKeysAndTheFullEightEntriesFit) {
    Notification n;
    // '0' + k gives a one-digit suffix, so eight entries become k0 to k7 with the values 0 to 70.
    for (int32_t k = 0; k < Notification::MAX_ENTRIES; ++k) n.Set(std::string{"k"} + char('0' + k), k * 10);
    EXPECT_EQ(n.Count(), Notification::MAX_ENTRIES);
    EXPECT_EQ(n.Get("k7"), 70);
    EXPECT_EQ(n.KeyAt(3), "k3");
    n.Set("k0", -1);  // replacing needs no room
    EXPECT_EQ(n.ValueAt(0), -1);
}

TEST(NotificationTest, RefusesKeysItCannotHoldAndStaysUnchanged) {
    Notification full;
    for (int32_t k = 0; k < Notification::MAX_ENTRIES; ++k) full.Set(std::string(1, char('a' + k)), k);
    const Notification before = full;
    // The keys a to h fill the record, so z would need a ninth entry.
    EXPECT_THROW(full.Set("z", 1), std::length_error);
    EXPECT_EQ(full, before);

    Notification n{{"i", 1}};
    EXPECT_THROW(n.Set("abc", 1), std::invalid_argument);
    EXPECT_THROW(n.Set("", 1), std::invalid_argument);
    EXPECT_EQ(n.Count(), 1);
}

TEST(NotificationTest, EqualityComparesKeysValuesAndOrderAndCopiesAreIndependent) {
    const Notification a{{"i", 1}, {"t", 2}};
    EXPECT_EQ(a, (Notification{{"i", 1}, {"t", 2}}));
    EXPECT_NE(a, (Notification{{"t", 2}, {"i", 1}}));
    EXPECT_NE(a, (Notification{{"i", 1}, {"t", 3}}));
    EXPECT_NE(a, (Notification{{"i", 1}}));

    Notification copy = a;
    copy.Set("t", 9);
    EXPECT_EQ(a.Get("t"), 2);

    battle::NotificationList list;
    list.Add(a);
    list.Add(copy);
    // The list is copied before list[0] changes, so recorded[0] equals a only if the copied list
    // holds records of its own.
    battle::NotificationList recorded = list;
    list[0].Set("i", 5);
    EXPECT_EQ(recorded[0], a);
}
