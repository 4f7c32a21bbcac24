/*
 * Checks how TickManager turns frame time into numbered battle ticks, what each tick does and
 * which command lists it uses. A frame first advances the coroutines, which carry a started tick
 * through its five steps, and then the clock, which may start the next tick.
 * RecordingTickParticipants logs the calls by frame, so the tests can compare exact frames and
 * order. The coroutine manager and the random table are static and shared, so they are reset
 * before use. Commands reach a tick through a recorded list, which is filled locally or, with the
 * online notifier installed, only by server messages.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/BattleFakes.h"
#include "battle/GameStrings.h"
#include "battle/TickManager.h"
#include "core/ClientEventManager.h"
#include "core/MyCoroutineManager.h"
#include "core/MyRandom.h"

namespace battle {
namespace {

// The command notifications' keys.
using K = battle::GameStrings;

using testing::RecordingTickParticipants;
using Calls = std::vector<std::string>;

// 337 shares no factor with 1000, so the table holds each value from 0 to 999 once. A drawn value
// therefore identifies its index: index 1 gives 438, index 2 gives 775, index 3 gives 112.
std::vector<int32_t> Seeds() {
    std::vector<int32_t> seeds(1000);
    for (int32_t i = 0; i < 1000; ++i) seeds[static_cast<size_t>(i)] = (i * 337 + 101) % 1000;
    return seeds;
}

// Drives one TickManager by hand, frame by frame. The index starts at 0 and the first draw returns
// Seed(1), so expected draws are counted from 1.
class TickFixture : public ::testing::Test {
protected:
    void SetUp() override {
        core::MyCoroutineManager::Reset();
        core::MyRandom::SetSeeds(seeds);
        core::MyRandom::ResetIndex(0);
        tm.Reset();
        tm.ApplyWarDatas(parts, bus);
        // Prepares no lists in advance, so even tick 1 depends on a notifier or a server message
        // for its list. With 3 instead, ticks 1 to 3 would be ready from the start.
        tm.SetInitLockedTick(0);
        tm.OnWarUpdate_Start(0.0f);
    }
    // A test may end in the middle of a tick. Its routine would otherwise stay in the static
    // manager after the fixture's objects are gone.
    void TearDown() override { core::MyCoroutineManager::Reset(); }

    // One play frame as the war lifecycle runs it; true when the frame's battle work ran.
    bool Frame(float dt) {
        // Counted before anything runs, so that calls made by the coroutines and a tick started
        // later in the same frame are logged under the same number.
        ++parts.frame;
        // Must come before the clock: a tick that finishes its last step here no longer blocks the
        // next one, which can then start in this same frame.
        core::MyCoroutineManager::Update(dt);
        // False covers two cases: the next tick is overdue and war time is frozen, or time has
        // advanced normally while a tick is still running its steps.
        if (!tm.UpdateTimeInfos_PerFrame(dt)) return false;
        const int32_t before = tm.CurTick();
        tm.OnWarUpdate_Update();
        if (tm.CurTick() != before) startedInFrame[tm.CurTick()] = parts.frame;
        return true;
    }
    // Frames of `dt` until tick `tick` has finished its fifth step.
    void RunThroughTick(int32_t tick, float dt = 0.1f) {
        // The tick number may already be past the requested one, because the next tick can start
        // in the frame of the last step. The limit of 1000 frames turns a stuck tick into a
        // failure instead of an endless loop.
        for (int guard = 0; guard < 1000; ++guard) {
            if (tm.CurTick() > tick || (tm.CurTick() == tick && !tm.IsCurTickProcessing())) return;
            Frame(dt);
        }
        FAIL() << "tick " << tick << " never finished";
    }
    int32_t Seed(int32_t index) const { return seeds[static_cast<size_t>(index)]; }

    std::vector<int32_t> seeds = Seeds();
    TickManager tm;
    RecordingTickParticipants parts;
    core::ClientEventManager bus;
    std::map<int32_t, int> startedInFrame;
};

TEST_F(TickFixture, FirstTickStartsOnlyWhenMoreThanOneIntervalHasAccumulated) {
    EXPECT_TRUE(Frame(0.1f));
    EXPECT_TRUE(Frame(0.1f));  // exactly 0.2 s: not yet overdue
    EXPECT_EQ(tm.CurTick(), 0);
    EXPECT_TRUE(Frame(0.1f));
    EXPECT_EQ(tm.CurTick(), 1);
    EXPECT_EQ(startedInFrame.at(1), 3);
    // Starting a tick takes one interval off the accumulated time instead of clearing it: 0.3 -
    // 0.2 leaves 0.1.
    EXPECT_NEAR(tm.CurDuration(), 0.1f, 1e-6f);
    EXPECT_NEAR(tm.WarTime(), 0.3f, 1e-6f);
}

TEST_F(TickFixture, HalfSecondFrameStartsOneTickAndFreezesWarTimeUntilThatTickHasFinished) {
    EXPECT_TRUE(Frame(0.5f));
    EXPECT_EQ(tm.CurTick(), 1);
    EXPECT_NEAR(tm.CurDuration(), 0.3f, 1e-6f);

    // Tick 2 is overdue from frame 2 on; tick 1 runs its steps in frames 3..7.
    for (int frame = 2; frame <= 6; ++frame) {
        EXPECT_FALSE(Frame(0.5f)) << "frame " << frame;
        EXPECT_EQ(tm.WarDeltaTime(), 0.0f);
        EXPECT_EQ(tm.ScaledWarDeltaTime(), 0.0f);
        EXPECT_FLOAT_EQ(tm.WarTime(), 0.5f);
        EXPECT_EQ(tm.CurTick(), 1);
    }
    // Tick 1's fifth step runs at the head of this frame, which releases tick 2. The 0.3 s left
    // over pays for it and leaves 0.1; the frame's own 0.5 s is not counted, so war time stays at
    // 0.5.
    EXPECT_TRUE(Frame(0.5f));
    EXPECT_EQ(tm.CurTick(), 2);
    EXPECT_EQ(startedInFrame.at(2), 7);  // six frames after tick 1 started
    EXPECT_FLOAT_EQ(tm.WarTime(), 0.5f);
    EXPECT_NEAR(tm.CurDuration(), 0.1f, 1e-6f);

    // Not overdue any more: the frame counts, but tick 2 is still running.
    EXPECT_FALSE(Frame(0.5f));
    EXPECT_FLOAT_EQ(tm.WarTime(), 1.0f);
    EXPECT_FLOAT_EQ(tm.WarDeltaTime(), 0.5f);
}

TEST_F(TickFixture, TickStepsRunOnePerAdvanceFromTheSecondAdvanceAfterTheStart) {
    RunThroughTick(1);
    ASSERT_EQ(startedInFrame.at(1), 3);
    // Without other draws, tick 1 takes index 1 for its check value and index 2 for the side that
    // moves first. Seed(2) is 775, at least 500, so the player goes first here.
    const std::string first = Seed(2) >= 500 ? "player" : "opponent";
    const std::string second = Seed(2) >= 500 ? "opponent" : "player";

    EXPECT_EQ(parts.CallsOf(3), Calls{});
    EXPECT_EQ(parts.CallsOf(4), Calls{});  // the routine only becomes active
    EXPECT_EQ(parts.CallsOf(5), Calls{"bullets 1 half"});
    EXPECT_EQ(parts.CallsOf(6), Calls{"bullets 1 full"});
    EXPECT_EQ(parts.CallsOf(7), (Calls{"process", "items 1", "ai 1"}));
    EXPECT_EQ(parts.CallsOf(8), Calls{"formations 1 " + first});
    EXPECT_EQ(parts.CallsOf(9), (Calls{"formations 1 " + second, "progress 1", "warinfos", "judge 1"}));
    // At 10 frames a second the war waited; tick 2 starts in the frame of tick 1's last step.
    EXPECT_EQ(startedInFrame.at(2), 9);
    EXPECT_EQ(tm.CurTick(), 2);
}

TEST_F(TickFixture, AtMostOneTickStartsPerFrameAndTheRemainderCarriesOver) {
    EXPECT_TRUE(Frame(1.0f));
    EXPECT_EQ(tm.CurTick(), 1);
    EXPECT_NEAR(tm.CurDuration(), 0.8f, 1e-6f);
    int32_t lastTick = tm.CurTick();
    for (int i = 0; i < 60; ++i) {
        Frame(1.0f);
        EXPECT_LE(tm.CurTick() - lastTick, 1);
        lastTick = tm.CurTick();
    }
    // Six frames is the shortest distance between two starts: one for the routine to become active
    // and five for the steps. The 0.8 s backlog cannot shorten it.
    EXPECT_EQ(startedInFrame.at(2) - startedInFrame.at(1), 6);
    EXPECT_EQ(startedInFrame.at(3) - startedInFrame.at(2), 6);
}

TEST_F(TickFixture, CheckValueIsTheTicksFirstDrawAndTheSideDrawFollowsTheTicksOwnDraws) {
    // The side AI draws once in step 3; the side of step 4 takes the draw after it.
    parts.onGlobalAI = [](int32_t) { core::MyRandom::GetValue(); };
    RunThroughTick(2);
    // Three draws per tick: check value, side AI, side. Tick 1 uses indices 1 to 3 and tick 2 uses
    // 4 to 6, so the check values are 438 and 449, and both side draws (112 and 123) put the
    // opponent first.
    EXPECT_EQ(tm.GetTickValidateValue(1), Seed(1));
    EXPECT_EQ(tm.GetTickValidateValue(2), Seed(4));
    EXPECT_EQ(tm.GetTickValidateValue(tm.CurTick() + 1), std::nullopt);
    const Calls all = parts.Calls();
    const std::string side1 = Seed(3) >= 500 ? "formations 1 player" : "formations 1 opponent";
    const std::string side2 = Seed(6) >= 500 ? "formations 2 player" : "formations 2 opponent";
    EXPECT_NE(std::find(all.begin(), all.end(), side1), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), side2), all.end());

    EXPECT_TRUE(tm.ValidateTick(1, Seed(1)));
    EXPECT_FALSE(tm.ValidateTick(1, Seed(1) + 1));
    EXPECT_TRUE(tm.ValidateTick(77, 12345));  // nothing recorded: nothing to contradict
}

TEST_F(TickFixture, CommandsQueuedBetweenTickStartsAreAppliedInTheNextTickInIssueOrder) {
    parts.Queue(5);
    while (tm.CurTick() < 1) Frame(0.1f);
    // Issued just after tick 1 started, then by the side AI during tick 1's step 3.
    parts.Queue(6);
    // Item 8 is queued before 7 on purpose: the expected "6 8 7" would fail if the list were
    // sorted by item instead of kept in issue order.
    parts.Queue(8);
    // By the time the side AI runs, tick 1 has already processed its own list, so this command can
    // only belong to tick 2.
    parts.onGlobalAI = [this](int32_t tick) {
        if (tick == 1) parts.Queue(7);
    };
    RunThroughTick(2);

    const Calls all = parts.Calls();
    std::vector<std::string> processed;
    for (const auto& call : all)
        if (call.rfind("process", 0) == 0) processed.push_back(call);
    EXPECT_EQ(processed, (Calls{"process 5", "process 6 8 7"}));
    // Applied in step 3, before any formation of that tick moves.
    auto process2 = std::find(all.begin(), all.end(), "process 6 8 7");
    auto formations2 = std::find_if(all.begin(), all.end(),
                                    [](const std::string& c) { return c.rfind("formations 2", 0) == 0; });
    EXPECT_LT(process2, formations2);
    // The local notifier also records the list under the tick's number, so it can be read back
    // after the tick has run.
    ASSERT_TRUE(tm.GetTickInfos(2));
    EXPECT_EQ(tm.GetTickInfos(2)->size(), 3u);
}

TEST_F(TickFixture, ATickWithoutARecordedListStopsWithAnError) {
    tm.InstallOnlineNotifier();  // records nothing: lists would have to come from a server
    while (tm.CurTick() < 1) Frame(0.1f);
    Frame(0.1f);                                   // the routine becomes active
    Frame(0.1f);                                   // step 1
    Frame(0.1f);                                   // step 2
    EXPECT_THROW(Frame(0.1f), std::out_of_range);  // step 3 finds no list
}

// Keeps what the online notifier publishes.
struct MessageLog {
    void OnMessage(core::EventArg arg) {
        ASSERT_NE(arg.As<LocalTickMessage>(), nullptr);
        // Copied by value, because the manager refills the same message for the next tick and a
        // stored pointer would show only the latest contents.
        messages.push_back(*arg.As<LocalTickMessage>());
    }
    std::vector<LocalTickMessage> messages;
};

TEST_F(TickFixture, OnlineMessagesCarryTheCheckValueEveryFourTicksAndTheFrameRateEveryFive) {
    MessageLog log;
    bus.Register(core::ClientEvent::CE_LOCAL_TICK_INFOS_UPDATE,
                 core::ClientEventCallback(&log, &MessageLog::OnMessage));
    tm.InstallOnlineNotifier();
    tm.SetNeedNotifyFPSToServer(true);
    parts.Queue(3);
    for (int32_t tick = 1; tick <= 11; ++tick) {
        if (tick == 3) parts.Queue(7);
        // Ticks are started directly, without the clock. The coroutines are never advanced, so no
        // tick reaches step 3, where the lack of a recorded list would throw.
        tm.TryToProcessTick_OnWarUpdating(tick);
    }

    ASSERT_EQ(log.messages.size(), 11u);
    for (int32_t tick = 1; tick <= 11; ++tick) {
        const LocalTickMessage& m = log.messages[static_cast<size_t>(tick - 1)];
        EXPECT_EQ(m.tick, tick);
        // The value goes out when the tick modulo 4 is 1, the frame rate when it is 5 that leaves
        // 1, so both travel together in tick 1.
        const bool carriesValue = tick == 1 || tick == 5 || tick == 9;
        EXPECT_EQ(m.validateValue.has_value(), carriesValue) << "tick " << tick;
        if (carriesValue) {
            EXPECT_EQ(m.validateValue, tm.GetTickValidateValue(tick));
        }
        const bool carriesFps = tick == 1 || tick == 6 || tick == 11;
        EXPECT_EQ(m.fps, carriesFps ? std::optional<int32_t>(30) : std::nullopt) << "tick " << tick;
        EXPECT_FALSE(tm.CheckTickInfosReady(tick));  // online, lists come only from the server
    }
    EXPECT_EQ(log.messages[0].notifications.size, 1);
    EXPECT_EQ(log.messages[1].notifications.size, 0);  // the queue was emptied by tick 1
    // The message is refilled each tick: tick 3 carries its own command and nothing older.
    ASSERT_EQ(log.messages[2].notifications.size, 1);
    EXPECT_EQ(log.messages[2].notifications[0].Get(K::ITEM_KEY_ITEM_ID), 7);
    EXPECT_EQ(log.messages[3].notifications.size, 0);
}

TEST_F(TickFixture, ServerMessagesRecordListsPerTickAndTheRequestedInterval) {
    ServerTickMessage message;
    message.firstTick = 3;
    message.tickInfos.push_back(NotificationList());
    message.tickInfos.back()->Add(Notification{{K::ITEM_KEY_ITEM_ID, 4}});
    message.tickInfos.push_back(std::nullopt);  // not a list
    message.tickInfos.push_back(NotificationList());
    bus.Register(core::ClientEvent::CE_SERVER_TICK_INFOS_UPDATE,
                 core::ClientEventCallback(&tm, &TickManager::OnServerTickInfosUpdateEventHandler));
    bus.FireEvent(core::ClientEvent::CE_SERVER_TICK_INFOS_UPDATE, &message);

    EXPECT_FALSE(tm.CheckTickInfosReady(2));
    EXPECT_TRUE(tm.CheckTickInfosReady(3));
    // A tick recorded as "no list" still counts as ready; only reading it gives nothing. Entries
    // map to firstTick plus their index, so three entries from 3 cover ticks 3 to 5.
    EXPECT_TRUE(tm.CheckTickInfosReady(4));
    EXPECT_TRUE(tm.CheckTickInfosReady(5));
    EXPECT_FALSE(tm.CheckTickInfosReady(6));
    ASSERT_TRUE(tm.GetTickInfos(3));
    EXPECT_EQ((*tm.GetTickInfos(3))[0].Get(K::ITEM_KEY_ITEM_ID), 4);
    EXPECT_FALSE(tm.GetTickInfos(4));
    EXPECT_EQ(tm.MaxUpdatedTickByServer(), 5);
    EXPECT_EQ(tm.ChangeTickIntervalTickForNet(), -1);

    ServerTickMessage older;
    older.firstTick = 1;
    older.tickInfos.push_back(NotificationList());
    older.tickIntervalMs = 100;
    tm.OnServerTickInfosUpdate(older);
    // The older message ends at tick 1, below the 5 already reached. Its 100 ms are still taken
    // over, as 0.1 s due from the tick after the current one.
    EXPECT_EQ(tm.MaxUpdatedTickByServer(), 5);  // only ever grows
    EXPECT_EQ(tm.ChangeTickIntervalTickForNet(), tm.CurTick() + 1);
    EXPECT_FLOAT_EQ(tm.ExpectTickIntervalForNet(), 0.1f);

    // The payload is a plain integer instead of a ServerTickMessage pointer, which the handler
    // refuses.
    EXPECT_THROW(tm.OnServerTickInfosUpdateEventHandler(core::EventArg(7)), std::invalid_argument);
}

TEST_F(TickFixture, ATickRecordedAsNoListAppliesNothing) {
    tm.InstallOnlineNotifier();
    ServerTickMessage message;
    message.firstTick = 1;
    message.tickInfos.push_back(std::nullopt);
    tm.OnServerTickInfosUpdate(message);
    // Unlike a tick with nothing recorded, which throws in step 3, this one runs to its end and
    // hands the participants a null list.
    RunThroughTick(1);
    const Calls all = parts.Calls();
    EXPECT_NE(std::find(all.begin(), all.end(), "process null"), all.end());
}

TEST_F(TickFixture, RecordedListsCopyStopsAtTheFirstGapAndAtTheCurrentTick) {
    tm.SetInitLockedTick(3);
    EXPECT_TRUE(tm.CheckTickInfosReady(1));
    EXPECT_TRUE(tm.CheckTickInfosReady(3));
    EXPECT_FALSE(tm.CheckTickInfosReady(4));
    tm.MockTickInfosForTick(5);
    // Keeps the started ticks from recording lists of their own, which would fill the gap at tick
    // 4.
    tm.InstallOnlineNotifier();
    // Runs past tick 5, so that the gap at 4 is what ends the copy and not the current tick.
    for (int32_t tick = 1; tick <= 6; ++tick) tm.TryToProcessTick_OnWarUpdating(tick);
    TickManager::TickInfosDict copy = tm.GetTickInfosDict();
    EXPECT_EQ(copy.size(), 3u);  // 1..3; tick 4 has no list, so 5 is not reached
    EXPECT_FALSE(copy.contains(5));

    TickManager::TickInfosDict replacement;
    replacement[9] = NotificationList();
    // Replaces the whole record instead of merging: ticks 1 to 3 are forgotten and only 9 is
    // ready.
    tm.SetTickInfosDict(replacement);
    EXPECT_FALSE(tm.CheckTickInfosReady(1));
    EXPECT_TRUE(tm.CheckTickInfosReady(9));
}

TEST_F(TickFixture, IntervalScaleStartTimeResetAndEndTick) {
    tm.SetTickInterval(0.1f);
    // The scale is the default interval over the current one, 0.2 / 0.1 = 2, so a 0.05 s frame
    // counts as 0.1 s of scaled time.
    EXPECT_FLOAT_EQ(tm.CurDeltaTimeScale(), 2.0f);
    Frame(0.05f);
    EXPECT_FLOAT_EQ(tm.WarDeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(tm.ScaledWarDeltaTime(), 0.1f);
    EXPECT_THROW(tm.SetTickInterval(0.0f), std::invalid_argument);

    // Only 0.05 s has accumulated against an interval of 0.1, so no tick has run yet and the start
    // time can still be set.
    tm.OnWarUpdate_Start(4.0f);
    EXPECT_FLOAT_EQ(tm.StartTime(), 4.0f);
    RunThroughTick(1, 0.05f);
    tm.OnWarUpdate_Start(9.0f);  // a tick has run: the start stays
    EXPECT_FLOAT_EQ(tm.StartTime(), 4.0f);
    tm.SetWarEndTick();
    EXPECT_EQ(tm.EndTick(), tm.CurTick());

    tm.Reset();
    EXPECT_EQ(tm.CurTick(), 0);
    EXPECT_EQ(tm.CurDuration(), 0.0f);
    EXPECT_EQ(tm.WarTime(), 0.0f);
    EXPECT_FLOAT_EQ(tm.CurTickInterval(), TickManager::DEFAULT_TICK_INTERVAL);
    EXPECT_FLOAT_EQ(tm.CurDeltaTimeScale(), 1.0f);
    EXPECT_FALSE(tm.IsCurTickProcessing());
    EXPECT_EQ(tm.MaxUpdatedTickByServer(), -1);
    EXPECT_FALSE(tm.CheckTickInfosReady(1));
}

// The same commands and draws give the same ticks whatever the frame rate: only the number of
// frames a tick spans changes.
TEST(TickDeterminism, CheckValuesAndAppliedCommandsDoNotDependOnTheFrameRate) {
    // What must match between frame rates: the check value of each tick and the participants'
    // calls in order, without the frames they fell in.
    struct Run {
        std::vector<int32_t> checkValues;
        Calls calls;
    };
    auto play = [](float dt) {
        core::MyCoroutineManager::Reset();
        core::MyRandom::SetSeeds(Seeds());
        core::MyRandom::ResetIndex(17);
        TickManager tm;
        RecordingTickParticipants parts;
        core::ClientEventManager bus;
        tm.ApplyWarDatas(parts, bus);
        parts.onGlobalAI = [&parts](int32_t tick) {
            if (core::MyRandom::GetValue() < 300) parts.Queue(tick);  // the side AI decides by the table
        };
        // Draws for one side only, so the table advances by four per tick: check value, side AI,
        // side and this one. A draw tied to frames instead of ticks would shift all later check
        // values.
        parts.onFormations = [](int32_t, bool camp) {
            if (camp) core::MyRandom::GetValue();
        };
        // Stops as soon as tick 40 has started. Its check value is drawn at the start and so
        // exists, while its steps have not run; the frame limit only guards against a war that
        // stalls.
        for (int frame = 0; frame < 100000 && tm.CurTick() < 40; ++frame) {
            core::MyCoroutineManager::Update(dt);
            if (tm.UpdateTimeInfos_PerFrame(dt)) tm.OnWarUpdate_Update();
        }
        Run run;
        for (int32_t tick = 1; tick <= 40; ++tick)
            run.checkValues.push_back(tm.GetTickValidateValue(tick).value_or(-1));
        for (const std::string& call : parts.Calls())
            if (call.rfind("judge 40", 0) != 0) run.calls.push_back(call);
        core::MyCoroutineManager::Reset();
        return run;
    };
    const Run at60 = play(1.0f / 60.0f);
    for (float dt : {1.0f / 30.0f, 1.0f / 7.0f, 0.5f}) {
        const Run other = play(dt);
        EXPECT_EQ(other.checkValues, at60.checkValues) << "dt " << dt;
        // The last tick may still be running in one run: compare the finished ones.
        const size_t n = std::min(other.calls.size(), at60.calls.size());
        // Tick 40 can start only after tick 39 has finished, so at least 39 ticks of ten calls,
        // 390 in all, are there to compare. This keeps the comparison below from passing on an
        // empty log.
        EXPECT_GE(n, 39u * 10u);  // ten calls per finished tick
        EXPECT_TRUE(
            std::equal(at60.calls.begin(), at60.calls.begin() + static_cast<long>(n), other.calls.begin()))
            << "dt " << dt;
    }
}

}  // namespace
}  // namespace battle
