/*
 * Feeds a frame clock hand-picked frame lengths and checks every time it reports. Advance counts a
 * frame and moves three totals: unscaled time by the length capped at a third of a second, game
 * time by that times the scale, and real time by the full length. A fixed step replaces the
 * measured length and escapes the cap.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/runtime/FrameClock.h"

namespace platform {
namespace {

TEST(FrameClock, ScaledAndUnscaledTimesFollowEachFrame) {
    struct Frame {
        double real;
        float scale;
        float delta, unscaledDelta, gameTime, unscaledTime, realTime;
    };
    // A frame at normal speed, one at half speed, a frozen one, and one longer than the cap.
    const Frame frames[] = {
        {0.1, 1.0f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
        {0.2, 0.5f, 0.1f, 0.2f, 0.2f, 0.3f, 0.3f},
        {0.1, 0.0f, 0.0f, 0.1f, 0.2f, 0.4f, 0.4f},
        {2.0, 1.0f, 1.0f / 3.0f, 1.0f / 3.0f, 0.2f + 1.0f / 3.0f, 0.4f + 1.0f / 3.0f, 2.4f},
    };
    // One clock serves all rows, so the totals build up. The second row adds 0.2 * 0.5 = 0.1 to
    // game time, making 0.2; the last adds a third of a second to it but the whole 2.0 to real
    // time.
    FrameClock clock;
    int index = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(index++);
        clock.SetTimeScale(f.scale);
        clock.Advance(f.real);
        EXPECT_NEAR(clock.DeltaTime(), f.delta, 1e-6);
        EXPECT_NEAR(clock.UnscaledDeltaTime(), f.unscaledDelta, 1e-6);
        EXPECT_NEAR(clock.GameTime(), f.gameTime, 1e-6);
        EXPECT_NEAR(clock.UnscaledTime(), f.unscaledTime, 1e-6);
        EXPECT_NEAR(clock.RealtimeSinceStartup(), f.realTime, 1e-6);
    }
    EXPECT_EQ(clock.FrameCount(), 4);
}

TEST(FrameClock, FixedStepIgnoresMeasuredTimeAndIsNotCapped) {
    FrameClock clock;
    clock.SetFixedStep(0.5f);
    clock.SetTimeScale(2.0f);
    for (double measured : {0.0, 0.016, 7.0}) clock.Advance(measured);
    // The measured lengths, even 7.0, have no effect: three frames of 0.5 at double speed make 3.0
    // of game time and 1.5 of real time.
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(clock.DeltaTime(), 1.0f);
    EXPECT_FLOAT_EQ(clock.GameTime(), 3.0f);
    EXPECT_FLOAT_EQ(clock.RealtimeSinceStartup(), 1.5f);

    clock.SetFixedStep(std::nullopt);
    clock.Advance(0.25);
    EXPECT_FLOAT_EQ(clock.UnscaledDeltaTime(), 0.25f);
}

TEST(FrameClock, RealTimeRunsOnWithoutFrames) {
    FrameClock clock;
    clock.Advance(0.1);
    clock.AddRealTime(5.0);  // paused in the background
    EXPECT_NEAR(clock.RealtimeSinceStartup(), 5.1f, 1e-5);
    EXPECT_NEAR(clock.GameTime(), 0.1f, 1e-6);
    EXPECT_EQ(clock.FrameCount(), 1);
}

TEST(FrameClock, RefusesNegativeScalesAndSteps) {
    FrameClock clock;
    EXPECT_THROW(clock.SetTimeScale(-1.0f), std::invalid_argument);
    // NaN compares false with everything, so a plain "less than zero" test would let it through.
    EXPECT_THROW(clock.SetTimeScale(std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(clock.SetFixedStep(0.0f), std::invalid_argument);
    EXPECT_THROW(clock.SetFixedStep(-0.1f), std::invalid_argument);
    // Refused calls leave the earlier settings as they were.
    EXPECT_FLOAT_EQ(clock.TimeScale(), 1.0f);
    EXPECT_FALSE(clock.FixedStep().has_value());
}

}  // namespace
}  // namespace platform
