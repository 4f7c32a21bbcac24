#include <gtest/gtest.h>

#include <thread>

#include "platform/Profile.h"

namespace {

TEST(Profiler, ScopesAccumulateCallsAndTimePerName) {
    platform::ProfileCounter& counter = platform::Profiler::Counter("test.sleep");
    platform::Profiler::ResetAll();
    for (int i = 0; i < 3; ++i) {
        platform::ProfileScope scope(counter);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(counter.calls, 3);
    EXPECT_GE(counter.totalNanoseconds, 3'000'000);
    EXPECT_GE(counter.worstNanoseconds, 1'000'000);
    EXPECT_LE(counter.worstNanoseconds, counter.totalNanoseconds);
    // The same name gives the same counter, so call sites in different files share it.
    EXPECT_EQ(&platform::Profiler::Counter("test.sleep"), &counter);
}

}  // namespace
