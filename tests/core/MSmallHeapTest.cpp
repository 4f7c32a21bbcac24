/*
 * Exercises a binary min-heap stored in a flat array. Items start at slot 1 and slot i has its
 * parent at i / 2, so an empty initialised heap has size 1. Items go in through Add, leave
 * smallest first through PopRoot, and are moved by UpdateItem when their key changes from outside.
 * Tests read the buffer directly to check the order between parent and child after each change.
 */
#include "core/MSmallHeap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace core {
namespace {

struct Node {
    int priority;
};

void InitByPriority(MSmallHeap<Node*>& heap) {
    // The two orderings must use the same key and differ only on ties: for priorities 3 and 3 the
    // first says true and the second false.
    heap.Init([](Node* const& l, Node* const& r) { return l->priority <= r->priority; },
              [](Node* const& l, Node* const& r) { return l->priority < r->priority; });
}

// The heap property over the used slots.
template <typename T, typename Less>
bool IsHeap(const MSmallHeap<T>& heap, Less less) {
    // Slot 1 has no parent, so checking starts at 2; size is one past the last used slot. A strict
    // comparison lets equal keys sit in either order.
    for (int32_t i = 2; i < heap.size; ++i)
        if (less(heap.buffer[i], heap.buffer[i / 2])) return false;
    return true;
}

TEST(MSmallHeapTest, PopsInAscendingOrderThenTheDefault) {
    Node n5{5}, n3{3}, n8{8}, n1{1};
    MSmallHeap<Node*> heap;
    InitByPriority(heap);
    for (Node* n : {&n5, &n3, &n8, &n1}) heap.Add(n);
    EXPECT_EQ(heap.GetSmallestItem(), &n1);
    EXPECT_EQ(heap.PopRoot(), &n1);
    EXPECT_EQ(heap.PopRoot(), &n3);
    EXPECT_EQ(heap.PopRoot(), &n5);
    EXPECT_EQ(heap.PopRoot(), &n8);
    EXPECT_EQ(heap.PopRoot(), nullptr);
    EXPECT_EQ(heap.GetSmallestItem(), nullptr);
    EXPECT_EQ(heap.size, 1);
}

TEST(MSmallHeapTest, DefaultComparisonOrdersIntegersByValue) {
    MSmallHeap<int> heap;
    heap.ResetHeap();
    for (int v : {5, 3, 8, 1, -4}) heap.Add(v);
    std::vector<int> popped;
    while (heap.Count() > 0) popped.push_back(heap.PopRoot());
    EXPECT_EQ(popped, (std::vector<int>{-4, 1, 3, 5, 8}));
}

TEST(MSmallHeapTest, AgreesWithSortingOnRandomInput) {
    std::mt19937 gen(11);
    for (int round = 0; round < 20; ++round) {
        MSmallHeap<int> heap;
        heap.Init();
        std::vector<int> values;
        for (int i = 0; i < 150; ++i) {
            // With 150 draws from only 50 values, duplicates are certain, so ties are tested too.
            values.push_back(static_cast<int>(gen() % 50));
            heap.Add(values.back());
            ASSERT_TRUE(IsHeap(heap, std::less<int>()));
        }
        std::sort(values.begin(), values.end());
        std::vector<int> popped;
        // Count decides when to stop, because 0 is a legal item here and could not mark the end.
        while (heap.Count() > 0) {
            popped.push_back(heap.PopRoot());
            ASSERT_TRUE(IsHeap(heap, std::less<int>()));
        }
        ASSERT_EQ(popped, values);
    }
}

TEST(MSmallHeapTest, StartsAt64SlotsAndGrowsByDoubling) {
    MSmallHeap<int> heap;
    heap.Init();
    EXPECT_EQ(heap.Capacity(), 64);
    EXPECT_EQ(heap.size, 1);
    // The 63 items fill slots 1 to 63. They fall from 100 to 38, so each one has to climb to the
    // root.
    for (int i = 0; i < 63; ++i) heap.Add(100 - i);
    EXPECT_EQ(heap.Capacity(), 64);
    heap.Add(0);
    EXPECT_EQ(heap.Capacity(), 128);
    EXPECT_EQ(heap.GetSmallestItem(), 0);

    heap.ResetHeap();  // empty, same storage
    EXPECT_EQ(heap.Count(), 0);
    EXPECT_EQ(heap.Capacity(), 128);
    heap.Init();  // keeps a larger buffer
    EXPECT_EQ(heap.Capacity(), 128);
}

TEST(MSmallHeapTest, UninitialisedHeapInitialisesOnReadsAndRefusesAdd) {
    MSmallHeap<Node*> heap;
    Node n{1};
    EXPECT_THROW(heap.Add(&n), std::logic_error);
    EXPECT_EQ(heap.GetSmallestItem(), nullptr);
    EXPECT_TRUE(heap.isInited);

    // Each call gets its own fresh heap, because the first one initialises it.
    const std::vector<std::function<bool(MSmallHeap<Node*>&)>> reads = {
        [&](MSmallHeap<Node*>& h) { return h.UpdateItem(&n) == 0; },
        [](MSmallHeap<Node*>& h) { return h.UpdateItemAt(1) == 0; },
        [](MSmallHeap<Node*>& h) { return h.PopRoot() == nullptr; },
    };
    for (const auto& read : reads) {
        MSmallHeap<Node*> fresh;
        EXPECT_TRUE(read(fresh));
        EXPECT_TRUE(fresh.isInited);
        EXPECT_EQ(fresh.size, 1);
    }
}

TEST(MSmallHeapTest, UpdateItemRepositionsAfterAKeyChange) {
    std::vector<Node> nodes = {{10}, {20}, {30}, {40}, {50}, {60}, {70}};
    MSmallHeap<Node*> heap;
    InitByPriority(heap);
    for (Node& n : nodes) heap.Add(&n);
    auto less = [](Node* l, Node* r) { return l->priority < r->priority; };

    nodes[6].priority = 5;  // now the smallest
    EXPECT_EQ(heap.UpdateItem(&nodes[6]), 1);
    EXPECT_EQ(heap.GetSmallestItem(), &nodes[6]);
    EXPECT_TRUE(IsHeap(heap, less));

    nodes[6].priority = 100;  // now the largest: sinks to a leaf
    int32_t slot = heap.UpdateItem(&nodes[6]);
    // Seven items fill slots 1 to 7, so the leaves are slots 4 to 7.
    EXPECT_GE(slot, 4);
    EXPECT_EQ(heap.buffer[slot], &nodes[6]);
    EXPECT_TRUE(IsHeap(heap, less));
    EXPECT_EQ(heap.GetSmallestItem(), &nodes[0]);

    Node stranger{1};
    // Slot 0 never holds an item, which leaves 0 free to mean not found or out of range.
    EXPECT_EQ(heap.UpdateItem(&stranger), 0);
    EXPECT_EQ(heap.UpdateItemAt(heap.size), 0);
    EXPECT_EQ(heap.UpdateItemAt(0), 0);
    EXPECT_EQ(heap.UpdateItemAt(1), 1);  // nothing changed: stays
}

TEST(MSmallHeapTest, ReleaseForgetsEverything) {
    MSmallHeap<int> heap;
    heap.Init();
    heap.Add(3);
    heap.Release();
    EXPECT_FALSE(heap.isInited);
    EXPECT_EQ(heap.buffer, nullptr);
    // A released heap has size 0, unlike an empty initialised one, which has 1.
    EXPECT_EQ(heap.size, 0);
    EXPECT_FALSE(heap.compareFuncIfLeftIsSmallerThanRight);
    EXPECT_THROW(heap.Add(1), std::logic_error);
}

}  // namespace
}  // namespace core
