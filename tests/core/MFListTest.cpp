/*
 * Exercises a growable list whose used length and storage are open to the caller, so the tests
 * check the items and also the capacity, the identity of the storage and what remains in unused
 * slots. Of builds a list and Items reads back its used part. The shuffle cases feed MyRandom a
 * prepared sequence and count the draws, which pins both the resulting order and how much of the
 * sequence is consumed. The sort cases record the comparisons made and check the result against
 * std::stable_sort.
 */
#include "core/MFList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/MyRandom.h"

namespace core {
namespace {

using Strings = MFList<std::string>;

// A non-empty result has capacity 32 from its first Add, while an empty one has no buffer at all.
// Several tests below depend on both facts.
Strings Of(std::initializer_list<const char*> items) {
    Strings list;
    for (const char* s : items) list.Add(s);
    return list;
}

std::vector<std::string> Items(const Strings& list) {
    return list.ToArray();
}

TEST(MFListTest, GrowsTo32ThenDoubles) {
    MFList<int> list;
    EXPECT_FALSE(list.HasBuffer());
    EXPECT_EQ(list.Capacity(), 0);
    for (int i = 0; i < 32; ++i) list.Add(i);
    EXPECT_EQ(list.Capacity(), 32);
    // The list is full at 32 items, so this Add doubles the room. The 65th item, value 64, does
    // the same again and gives 128.
    list.Add(32);
    EXPECT_EQ(list.Capacity(), 64);
    for (int i = 33; i < 65; ++i) list.Add(i);
    EXPECT_EQ(list.Capacity(), 128);
    EXPECT_EQ(list.size, 65);
    for (int i = 0; i < 65; ++i) ASSERT_EQ(list[i], i);
}

TEST(MFListTest, AllocateGivesExactlyTheAskedCapacityOnlyWhenGrowing) {
    MFList<int> list;
    list.Allocate(10);
    EXPECT_EQ(list.Capacity(), 10);
    for (int i = 0; i < 10; ++i) list.Add(i);
    EXPECT_EQ(list.Capacity(), 10);
    // Growth from 10 goes to the minimum of 32 and not to the doubled 20.
    list.Add(10);  // the 11th
    EXPECT_EQ(list.Capacity(), 32);

    list.Allocate(20);  // already large enough
    EXPECT_EQ(list.Capacity(), 32);
    list.Allocate(40);
    EXPECT_EQ(list.Capacity(), 40);
    EXPECT_EQ(list.size, 11);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(list[i], i);

    MFList<int> empty;
    empty.Allocate(0);
    EXPECT_TRUE(empty.HasBuffer());
    empty.Add(1);  // a zero-slot buffer grows to 32
    EXPECT_EQ(empty.Capacity(), 32);
    // A negative capacity is refused with an exception, unlike a request that is merely too small,
    // which changes nothing.
    EXPECT_THROW(MFList<int>().Allocate(-1), std::length_error);
}

TEST(MFListTest, AddingAnElementOfTheListItselfWhileItGrows) {
    Strings list;
    for (int i = 0; i < 32; ++i) list.Add("element number " + std::to_string(i));
    // The list is full, so this Add has to move to new storage while its argument still refers to
    // a slot in the old one. The value must be secured before the old storage goes away.
    list.Add(list[3]);
    EXPECT_EQ(list.Capacity(), 64);
    EXPECT_EQ(list[32], "element number 3");
}

TEST(MFListTest, RemoveKeepsOrderAndFastRemoveSwapsInTheLast) {
    // The duplicate "B" shows that only the first match is removed; the later items move down one
    // place, so the second "B" ends up last.
    Strings list = Of({"A", "B", "C", "B"});
    EXPECT_TRUE(list.Remove("B"));
    EXPECT_EQ(Items(list), (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_EQ(list.buffer[3], "");  // the slot that fell out of use holds the default value

    list = Of({"A", "B", "C", "B"});
    // The match at index 1 is overwritten by the last item, which here is also "B", so the result
    // looks as if the last item alone had been dropped. The next case, with "D" last, makes the
    // swap visible.
    EXPECT_TRUE(list.FastRemove("B"));
    EXPECT_EQ(Items(list), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(list.buffer[3], "");

    list = Of({"A", "B", "C", "D"});
    EXPECT_TRUE(list.FastRemove("B"));
    EXPECT_EQ(Items(list), (std::vector<std::string>{"A", "D", "C"}));
    EXPECT_FALSE(list.FastRemove("X"));
    EXPECT_FALSE(list.Remove("X"));
    EXPECT_EQ(list.size, 3);

    Strings none;
    EXPECT_FALSE(none.Remove("A"));
    EXPECT_FALSE(none.FastRemove("A"));
}

TEST(MFListTest, RemoveAtAndFastRemoveAtIgnoreIndicesOutsideTheList) {
    struct Case {
        int index;
        bool fast;
        std::vector<std::string> expected;
    };
    // Index 3 equals the size and is already outside. A fast removal at 0 brings "C" to the front,
    // while a fast removal at 2 hits the last item itself and has nothing to move.
    const std::vector<Case> cases = {
        {5, false, {"A", "B", "C"}}, {-1, false, {"A", "B", "C"}}, {3, false, {"A", "B", "C"}},
        {5, true, {"A", "B", "C"}},  {-1, true, {"A", "B", "C"}},  {0, false, {"B", "C"}},
        {0, true, {"C", "B"}},       {2, true, {"A", "B"}},        {1, false, {"A", "C"}},
    };
    for (const Case& c : cases) {
        Strings list = Of({"A", "B", "C"});
        if (c.fast)
            list.FastRemoveAt(c.index);
        else
            list.RemoveAt(c.index);
        EXPECT_EQ(Items(list), c.expected) << "index " << c.index << (c.fast ? " fast" : "");
        // After a real removal the slot just behind the new end must hold the default value, so a
        // removed item does not keep its resources alive.
        if (list.size < 3) {
            EXPECT_EQ(list.buffer[list.size], "");
        }
    }
    Strings none;
    none.RemoveAt(0);
    none.FastRemoveAt(0);
    EXPECT_EQ(none.size, 0);
}

TEST(MFListTest, PopTakesTheLastAndGivesTheDefaultWhenEmpty) {
    Strings none;
    EXPECT_EQ(none.Pop(), "");
    EXPECT_EQ(none.size, 0);

    Strings list = Of({"A", "B"});
    EXPECT_EQ(list.Pop(), "B");
    // Pop empties the slot it vacates, unlike Clear, which leaves the old items in the buffer.
    EXPECT_EQ(list.buffer[1], "");
    EXPECT_EQ(list.Pop(), "A");
    EXPECT_EQ(list.Pop(), "");
    EXPECT_EQ(list.size, 0);

    MFList<int*> pointers;
    EXPECT_EQ(pointers.Pop(), nullptr);
}

TEST(MFListTest, ClearKeepsTheBufferAndReleaseDropsIt) {
    Strings list = Of({"A", "B"});
    list.Clear();
    EXPECT_EQ(list.size, 0);
    // Clear only resets the size. Indexing is not checked against the size and still reads the old
    // item, while searching and ToArray respect the size and find nothing.
    EXPECT_EQ(list[0], "A");
    EXPECT_FALSE(list.Contains("A"));
    EXPECT_EQ(list.IndexOf("A"), -1);
    EXPECT_TRUE(list.ToArray().empty());
    list.Release();
    EXPECT_FALSE(list.HasBuffer());
    EXPECT_EQ(list.Capacity(), 0);
    list.Add("C");
    EXPECT_EQ(list.Capacity(), 32);
}

TEST(MFListTest, SearchFindsTheFirstMatchWithinTheSize) {
    Strings list = Of({"A", "B", "A"});
    EXPECT_EQ(list.IndexOf("A"), 0);
    EXPECT_EQ(list.IndexOf("B"), 1);
    EXPECT_TRUE(list.Contains("B"));
    list.Pop();
    list.Pop();
    // After two Pops the size is 1. A "B" planted at index 1 is inside the buffer but must stay
    // invisible to the search.
    list.buffer[1] = "B";  // beyond the size: not part of the list
    EXPECT_FALSE(list.Contains("B"));
    EXPECT_EQ(Strings().IndexOf("A"), -1);
}

TEST(MFListTest, CopyFromTakesTheItemsAndTheCapacityNotWhatLiesBeyondTheSize) {
    Strings source;
    source.Allocate(40);
    source.Add("A");
    source.Add("B");
    // Planted behind the two real items to show that copying stops at the size. The target starts
    // with three items so that its third slot has something to be emptied.
    source.buffer[2] = "stale";
    Strings target = Of({"X", "Y", "Z"});
    target.CopyFrom(source);
    EXPECT_EQ(target.Capacity(), 32);  // the target's own room was enough
    EXPECT_EQ(Items(target), (std::vector<std::string>{"A", "B"}));
    // Only the items are copied; the slot the target no longer uses is emptied, not left "Z".
    EXPECT_EQ(target.buffer[2], "");

    // A scratch list copied into again keeps its storage when the source fits.
    const std::string* storage = target.buffer.get();
    target.CopyFrom(Of({"P"}));
    EXPECT_EQ(target.buffer.get(), storage);
    EXPECT_EQ(Items(target), (std::vector<std::string>{"P"}));
    EXPECT_EQ(target.buffer[1], "");

    Strings small;
    small.Allocate(1);
    small.CopyFrom(source);  // grows to fit the items, not the source's capacity
    // CopyFrom grows to exactly the number of items; the minimum of 32 that Add uses does not
    // apply here.
    EXPECT_EQ(small.Capacity(), 2);
    EXPECT_EQ(Items(small), (std::vector<std::string>{"A", "B"}));

    target.CopyFrom(Strings());  // from a list without a buffer: empty
    EXPECT_EQ(target.size, 0);
    EXPECT_TRUE(target.HasBuffer());
    EXPECT_EQ(target.buffer[0], "");

    Strings copy(source);
    // A change to the copy must not reach the source, as the two have separate storage.
    copy[0] = "changed";
    EXPECT_EQ(source[0], "A");
    EXPECT_EQ(copy.Capacity(), 40);  // a copy keeps the source's capacity
    Strings assigned;
    assigned = source;
    EXPECT_EQ(assigned.Capacity(), 40);
    EXPECT_EQ(Items(assigned), (std::vector<std::string>{"A", "B"}));
    // Copying a list into itself must keep its items, so the target may not be emptied before the
    // source is read.
    source.CopyFrom(source);
    EXPECT_EQ(Items(source), (std::vector<std::string>{"A", "B"}));
}

TEST(MFListTest, AddingAnRvalueMovesItsContents) {
    MFList<Strings> rows;
    // Room for exactly two rows: the first two Adds fit, and the third, which moves rows[0] into
    // the list itself, is the one that forces growth.
    rows.Allocate(2);
    Strings row = Of({"A", "B"});
    // Remembered before the move, since comparing addresses is what tells a move from a deep copy.
    const std::string* storage = row.buffer.get();
    rows.Add(std::move(row));
    EXPECT_EQ(rows[0].buffer.get(), storage);  // the row's own storage, no deep copy
    EXPECT_EQ(Items(rows[0]), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(row.HasBuffer());  // NOLINT(bugprone-use-after-move): checking the moved-from state

    // Moving an element of the list itself into it while it grows.
    rows.Add(Of({"C"}));
    rows.Add(std::move(rows[0]));
    ASSERT_EQ(rows.size, 3);
    EXPECT_EQ(Items(rows[2]), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(Items(rows[1]), (std::vector<std::string>{"C"}));

    const Strings kept = Of({"K"});
    rows.Add(kept);  // an lvalue is still copied
    EXPECT_EQ(Items(kept), (std::vector<std::string>{"K"}));
}

TEST(MFListTest, MovedFromListIsLeftReleased) {
    Strings source = Of({"A", "B"});
    Strings target = std::move(source);
    EXPECT_EQ(Items(target), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(source.size, 0);  // NOLINT(bugprone-use-after-move): checking the moved-from state
    EXPECT_EQ(source.Capacity(), 0);
    // A moved-from list can be used again just like one that was never filled.
    source.Add("C");
    EXPECT_EQ(Items(source), (std::vector<std::string>{"C"}));
}

TEST(MFListTest, EnumerationReadsTheSizeAtEveryStep) {
    Strings list = Of({"A", "B", "C", "D", "E"});
    std::vector<std::string> seen;
    // Removing items inside the loop is allowed because the end is not fixed in advance. At "B"
    // the size drops to 4, at "C" to 3, and the next index, 3, is then outside. "D" is never
    // visited although it is still in the list, because it moved to an index already passed.
    for (const std::string& s : list) {
        seen.push_back(s);
        if (s == "B") list.Pop();            // E goes
        if (s == "C") list.FastRemoveAt(0);  // D moves to the front, the list ends at C
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Items(list), (std::vector<std::string>{"D", "B", "C"}));

    std::vector<std::string> none;
    for (const std::string& s : Strings()) none.push_back(s);
    EXPECT_TRUE(none.empty());

    const Strings& constList = list;
    int count = 0;
    for (const std::string& s : constList) count += static_cast<int>(s.size());
    EXPECT_EQ(count, 3);
}

// Draws come from MyRandom's battle sequence; each test lays out the exact values it will draw.
class MFListShuffleTest : public ::testing::Test {
protected:
    // The first draw after ResetIndex(0) reads position 1, so the draws follow a leading 0.
    void Draws(std::vector<int32_t> draws) {
        draws.insert(draws.begin(), 0);
        draws.push_back(0);
        MyRandom::SetSeeds(draws);
        MyRandom::ResetIndex(0);
    }
    // Draws resets the index to 0 and each draw advances it by one, so the index is the number of
    // draws made since then.
    int32_t DrawsMade() const { return MyRandom::Index(); }
};

// A list of two spends its first draw on whether to shuffle at all. Only false leads on to the
// draws per element, so the sequence advances by either 1 or 3.
TEST_F(MFListShuffleTest, TwoElementsDrawABooleanFirst) {
    Strings list = Of({"A", "B"});
    Draws({700});  // true: stop
    list.Shuffle();
    EXPECT_EQ(DrawsMade(), 1);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"A", "B"}));

    Draws({100, 1, 1});  // false, then swap(0, 1) and swap(1, 1)
    list.Shuffle();
    EXPECT_EQ(DrawsMade(), 3);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"B", "A"}));
}

TEST_F(MFListShuffleTest, OneRangeDrawPerElementSwappingWithAnyPosition) {
    Strings list = Of({"A", "B", "C", "D"});
    // Each draw is taken modulo the size 4, so 7 gives 3 and 5 gives 1. Swapping positions 0 to 3
    // in turn with j gives DBCA, BDCA, BDAC and finally BCAD.
    Draws({3, 0, 7, 5});  // j = 3, 0, 3, 1
    list.Shuffle();
    EXPECT_EQ(DrawsMade(), 4);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"B", "C", "A", "D"}));

    // Lists with fewer than two items must not touch the sequence, or every later draw would
    // shift.
    for (auto items : {Of({}), Of({"A"})}) {
        Draws({1, 1, 1});
        items.Shuffle();
        EXPECT_EQ(DrawsMade(), 0);
    }
}

TEST_F(MFListShuffleTest, PartialShuffleDrawsTwicePerSwapOrFallsBackToTheFullShuffle) {
    Strings list = Of({"A", "B", "C", "D"});
    Draws({1, 2, 3, 3});  // swap(1, 2), then swap(3, 3): both draws are still made
    // The argument counts swaps, not items. The first pair of draws exchanges "B" and "C"; the
    // second swaps position 3 with itself, yet still uses up two values.
    list.Shuffle(2);
    EXPECT_EQ(DrawsMade(), 4);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"A", "C", "B", "D"}));

    Draws({3, 0, 7, 5});
    Strings full = Of({"A", "B", "C", "D"});
    full.Shuffle(4);  // at least the size: the full shuffle
    EXPECT_EQ(DrawsMade(), 4);
    EXPECT_EQ(Items(full), (std::vector<std::string>{"B", "C", "A", "D"}));

    Strings pair = Of({"A", "B"});
    Draws({700});
    pair.Shuffle(5);
    EXPECT_EQ(DrawsMade(), 1);  // the full shuffle's boolean draw

    Draws({1});
    list.Shuffle(0);
    EXPECT_EQ(DrawsMade(), 0);
}

TEST(MFListEngineShuffleTest, IsAPermutationAndRepeatsForTheSameSeed) {
    std::vector<int> first;
    // The first run records the order and the second, with the same seed, must repeat it. Sorting
    // then has to give 0 to 19, which shows that no item was lost or doubled.
    for (int run = 0; run < 2; ++run) {
        platform::RandomStream random(42);
        MFList<int> list;
        for (int i = 0; i < 20; ++i) list.Add(i);
        list.Shuffle_EngineRandomMath(random);
        std::vector<int> items = list.ToArray();
        if (run == 0) first = items;
        EXPECT_EQ(items, first);
        std::sort(items.begin(), items.end());
        for (int i = 0; i < 20; ++i) EXPECT_EQ(items[i], i);
    }
}

TEST(MFListSortTest, RestartsEachPassJustBeforeItsFirstSwap) {
    struct Case {
        std::vector<int> items;
        std::vector<std::pair<int, int>> comparisons;
    };
    const std::vector<Case> cases = {
        // First swap at position 4 after clean comparisons: the next pass starts at 2.
        {{1, 2, 3, 4, 6, 5}, {{1, 2}, {2, 3}, {3, 4}, {4, 6}, {6, 5}, {3, 4}, {4, 5}, {5, 6}}},
        // A swap at the pass's first comparison keeps the start where it was.
        {{2, 1, 3}, {{2, 1}, {2, 3}, {1, 2}, {2, 3}}},
        {{3, 2, 1}, {{3, 2}, {3, 1}, {2, 1}, {2, 3}, {1, 2}, {2, 3}}},
        {{1}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        MFList<int> list;
        for (int v : c.items) list.Add(v);
        std::vector<std::pair<int, int>> seen;
        // The comparator logs the values it is given, which pins the order of the comparisons as
        // well as the result. For {3, 2, 1} the first pass swaps twice and gives {2, 1, 3}, the
        // second swaps once and gives {1, 2, 3}, and a third pass without swaps ends the sort.
        list.Sort([&](int l, int r) {
            seen.emplace_back(l, r);
            return l - r;
        });
        EXPECT_EQ(seen, c.comparisons) << "items of size " << c.items.size();
        std::vector<int> sorted = list.ToArray();
        EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    }
}

TEST(MFListSortTest, IsStableAndAgreesWithAStableSort) {
    std::mt19937 gen(7);
    for (int round = 0; round < 50; ++round) {
        // The comparator ignores the second member, so two items with equal keys that changed
        // places would show up as a difference from the reference.
        MFList<std::pair<int, int>> list;  // (key, original position)
        std::vector<std::pair<int, int>> reference;
        int n = 1 + round % 40;
        for (int i = 0; i < n; ++i) {
            // Only five different keys for up to 40 items, so duplicates, the case that matters
            // for stability, are common.
            std::pair<int, int> item{static_cast<int>(gen() % 5), i};
            list.Add(item);
            reference.push_back(item);
        }
        // Sort expects a signed difference, while std::stable_sort expects a "less than" answer;
        // both lambdas order by the same key.
        list.Sort([](const auto& l, const auto& r) { return l.first - r.first; });
        std::stable_sort(reference.begin(), reference.end(),
                         [](const auto& l, const auto& r) { return l.first < r.first; });
        ASSERT_EQ(list.ToArray(), reference) << "round " << round;
    }

    Strings list = Of({"C", "A", "B"});
    // When every comparison says equal, nothing may move, even though the strings themselves are
    // out of order.
    list.Sort([](const std::string&, const std::string&) { return 0; });
    EXPECT_EQ(Items(list), (std::vector<std::string>{"C", "A", "B"}));
}

}  // namespace
}  // namespace core
