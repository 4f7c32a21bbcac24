#include <gtest/gtest.h>

#include <cstdint>

#include "core/Routine.h"

namespace core {
namespace {

// Writes where its frame lives, then sums the steps it is advanced through.
Routine Counting(const int32_t** frameLocal, int32_t* total) {
    int32_t sum = 0;
    *frameLocal = &sum;
    for (int32_t step = 1; step <= 3; ++step) {
        sum += step;
        *total = sum;
        co_yield nullptr;
    }
}

TEST(RoutineFramePoolTest, AFinishedRoutinesFrameIsReusedFreshByTheNextOfTheSameBody) {
    const int32_t* first = nullptr;
    const int32_t* second = nullptr;
    int32_t total = 0;
    {
        Routine routine = Counting(&first, &total);
        while (routine.Advance()) {
        }
        EXPECT_EQ(total, 6);
    }
    Routine again = Counting(&second, &total);
    ASSERT_TRUE(again.Advance());
    EXPECT_EQ(second, first);  // same frame block, no trip to the heap
    EXPECT_EQ(total, 1);       // and nothing of the previous run left in it
    while (again.Advance()) {
    }
    EXPECT_EQ(total, 6);
}

TEST(RoutineFramePoolTest, LiveRoutinesNeverShareAFrameAndFreedOnesWaitForReuse) {
    constexpr size_t SIZE = 40;
    const int32_t before = RoutineFramePool::FreeCount(SIZE);
    void* a = RoutineFramePool::Allocate(SIZE);
    void* b = RoutineFramePool::Allocate(SIZE);
    EXPECT_NE(a, b);
    RoutineFramePool::Free(a, SIZE);
    RoutineFramePool::Free(b, SIZE);
    EXPECT_EQ(RoutineFramePool::FreeCount(SIZE), before + 2);
    void* c = RoutineFramePool::Allocate(SIZE);
    EXPECT_TRUE(c == a || c == b);
    EXPECT_EQ(RoutineFramePool::FreeCount(SIZE), before + 1);
    RoutineFramePool::Free(c, SIZE);
    RoutineFramePool::Free(nullptr, SIZE);  // ignored
    EXPECT_EQ(RoutineFramePool::FreeCount(SIZE), before + 2);
}

}  // namespace
}  // namespace core
