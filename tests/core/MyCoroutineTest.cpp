/*
 * Drives coroutine bodies through a static manager and checks which update each step lands in. A
 * started routine waits in a started list, joins the active list at the end of an update, and is
 * stepped from the next update on, newest first. What a body yields decides how it goes on: null
 * waits one update, an instruction or child routine holds it until that is over, and a plain value
 * becomes its result. The bodies write to a shared log, so the log shows the exact order of steps.
 */
#include "core/MyCoroutine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/MyCoroutineManager.h"
#include "core/SafeWaitForSeconds.h"

namespace core {
namespace {

using Log = std::vector<std::string>;

// `steps` steps, each logging "<name><k>", one per update.
Routine Steps(Log* log, std::string name, int steps) {
    // Logging comes before the yield, so the body ends one advance after its last entry: two steps
    // take three advances.
    for (int k = 1; k <= steps; ++k) {
        log->push_back(name + std::to_string(k));
        co_yield nullptr;
    }
}

Routine WaitThenLog(Log* log, float delay) {
    log->push_back("before");
    co_yield SafeWaitForSeconds(delay);
    log->push_back("after");
}

// An instruction owned by the routine body, yielded by pointer; it sees each frame's duration.
struct FrameTimes : IYieldInstruction {
    std::vector<float>* seen;
    int frames;
    bool Update(float delta_time) override {
        // Returning true ends the wait. With frames set to 2, the first call sees one entry and
        // says false, the second sees two and says true.
        seen->push_back(delta_time);
        return static_cast<int>(seen->size()) >= frames;
    }
};

Routine WaitOnOwnInstruction(Log* log, std::vector<float>* seen) {
    FrameTimes wait;
    wait.seen = seen;
    wait.frames = 2;
    // The instruction is a local of the coroutine, so it lives in the frame and stays valid while
    // the body is suspended on it.
    co_yield &wait;
    log->push_back("done");
}

Routine YieldValues(std::vector<EventArg> values) {
    // The vector is a by-value parameter and is kept in the coroutine frame, so the reference
    // survives each suspension.
    for (const EventArg& v : values) co_yield v;
}

// Starts a child, waits for it, logs, and ends.
Routine Parent(Log* log, std::shared_ptr<MyCoroutine>* child, Routine body) {
    log->push_back("parent starts child");
    *child = MyCoroutineManager::StartCoroutine(std::move(body));
    // The body stays here until the child has finished or been stopped.
    co_yield *child;
    log->push_back("parent resumed");
}

Routine Throwing(Log* log) {
    log->push_back("T1");
    co_yield nullptr;
    throw std::runtime_error("step failed");
}

Routine StopsItself(Log* log, std::shared_ptr<MyCoroutine>* self) {
    // The pointer behind self must be filled before this step. That holds because StartCoroutine
    // returns before any step has run.
    log->push_back("S1");
    (*self)->Stop();
    // Stop does not unwind the body; it runs on to its next yield and is not resumed after that.
    log->push_back("S1 continues");
    co_yield nullptr;
    log->push_back("S2 never");
}

Routine StartsAnother(Log* log) {
    log->push_back("outer");
    // The returned handle is dropped, so the manager's own reference is what keeps the inner
    // routine alive.
    MyCoroutineManager::StartCoroutine(Steps(log, "inner", 2));
    co_yield nullptr;
    co_yield nullptr;
}

class MyCoroutineTest : public ::testing::Test {
protected:
    // The manager's lists are static and outlive a test, so they are emptied on both sides of it.
    // Leftover routines would also keep pointers to this fixture's log.
    void SetUp() override { MyCoroutineManager::ReleaseAllCoroutine(); }
    void TearDown() override { MyCoroutineManager::ReleaseAllCoroutine(); }
    // Runs one manager update and returns what it logged.
    Log Tick(float dt = 0.1f) {
        log.clear();
        MyCoroutineManager::Update(dt);
        return log;
    }
    Log log;
};

TEST_F(MyCoroutineTest, FirstStepRunsOnTheSecondUpdate) {
    auto co = MyCoroutineManager::StartCoroutine(Steps(&log, "a", 2));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(MyCoroutineManager::StartedCount(), 1);
    // This update only moves the routine from the started list to the active one.
    EXPECT_EQ(Tick(), Log{});
    EXPECT_EQ(MyCoroutineManager::ActiveCount(), 1);
    EXPECT_EQ(Tick(), Log{"a1"});
    EXPECT_EQ(Tick(), Log{"a2"});
    EXPECT_TRUE(co->IsRunning());
    EXPECT_EQ(Tick(), Log{});  // the body ends: finished and dropped
    EXPECT_TRUE(co->IsFinish());
    EXPECT_EQ(MyCoroutineManager::ActiveCount(), 0);
}

TEST_F(MyCoroutineTest, NewestActiveRoutineIsAdvancedFirst) {
    MyCoroutineManager::StartCoroutine(Steps(&log, "a", 2));
    MyCoroutineManager::StartCoroutine(Steps(&log, "b", 2));
    Tick();
    // The active list is walked from its newest entry to its oldest, so b goes before a.
    EXPECT_EQ(Tick(), (Log{"b1", "a1"}));
}

TEST_F(MyCoroutineTest, RoutineStartedDuringAStepJoinsAtTheEndOfThatUpdate) {
    MyCoroutineManager::StartCoroutine(StartsAnother(&log));
    Tick();
    EXPECT_EQ(Tick(), Log{"outer"});
    // The inner routine was started inside this update and joined at its end, so it steps in the
    // next one without an extra idle update.
    EXPECT_EQ(MyCoroutineManager::ActiveCount(), 2);
    EXPECT_EQ(Tick(), Log{"inner1"});
}

TEST_F(MyCoroutineTest, NullBodyGivesNoRoutineAndANullRoutineFinishesAtOnce) {
    EXPECT_EQ(MyCoroutineManager::StartCoroutine(Routine()), nullptr);
    auto co = std::make_shared<MyCoroutine>(Routine());
    EXPECT_TRUE(co->IsFinish());
    // True from Update means the routine is over.
    EXPECT_TRUE(co->Update(0.1f));
}

TEST_F(MyCoroutineTest, WaitForZeroSecondsIsOverOnTheSecondUpdateAfterTheYield) {
    MyCoroutineManager::StartCoroutine(WaitThenLog(&log, 0.0f));
    Tick();
    EXPECT_EQ(Tick(), Log{"before"});
    // Zero seconds still costs one update, since the remaining time must be below zero, and 0 is
    // not.
    EXPECT_EQ(Tick(), Log{});
    EXPECT_EQ(Tick(), Log{"after"});
}

TEST_F(MyCoroutineTest, InstructionIsAskedWithTheFrameTimeAndTheStepFollowsInTheSameUpdate) {
    std::vector<float> seen;
    MyCoroutineManager::StartCoroutine(WaitOnOwnInstruction(&log, &seen));
    Tick(0.5f);
    Tick(0.5f);  // runs to the yield
    // The update that reached the yield does not count toward the wait: its 0.5 is missing from
    // the recorded times.
    EXPECT_EQ(Tick(0.25f), Log{});
    EXPECT_EQ(Tick(0.125f), Log{"done"});
    // Both durations are exact in binary floating point, so comparing with equality works.
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 0.125f}));
}

TEST(SafeWaitForSecondsTest, CountsDownUntilBelowZero) {
    struct Case {
        float delay, dt;
        int waitingUpdates;  // updates that report "not over" before the first "over"; 10: never over
    };
    // 0.4 - 0.2 - 0.2 is exactly 0 in single precision, which is not yet below zero.
    for (Case c : {Case{0.0f, 0.2f, 1}, Case{0.5f, 0.2f, 3}, Case{0.4f, 0.2f, 3}, Case{-1.0f, 0.2f, 0},
                   Case{0.0f, 0.0f, 10}}) {
        // The remaining time is tested before the frame time is taken off. With 0.5 and 0.2 the
        // tests see 0.5, 0.3, 0.1 and then -0.1, so three updates wait. A negative delay is over
        // at once, and zero frame time never gets there.
        SafeWaitForSeconds wait(c.delay);
        int waiting = 0;
        while (waiting < 10 && !wait.Update(c.dt)) ++waiting;
        EXPECT_EQ(waiting, c.waitingUpdates) << "delay " << c.delay << " dt " << c.dt;
    }
}

TEST_F(MyCoroutineTest, LastValueYieldedBeforeTheEndIsTheResult) {
    auto valued = MyCoroutineManager::StartCoroutine(YieldValues({EventArg(3), EventArg(5)}));
    auto trailingNothing = MyCoroutineManager::StartCoroutine(YieldValues({EventArg(5), EventArg()}));
    // One update to join, one for each of the two values and one to reach the end make four; the
    // fifth is spare.
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_TRUE(valued->IsFinish());
    ASSERT_TRUE(valued->HasResult());
    EXPECT_EQ(valued->Result().Int(), 5);
    EXPECT_TRUE(trailingNothing->IsFinish());
    // An empty value yielded last replaces the earlier 5, so no result remains.
    EXPECT_FALSE(trailingNothing->HasResult());
}

TEST_F(MyCoroutineTest, ParentWaitsForItsChildAndTakesItsResult) {
    std::shared_ptr<MyCoroutine> child;
    auto parent = MyCoroutineManager::StartCoroutine(Parent(&log, &child, YieldValues({EventArg(42)})));
    Tick();
    EXPECT_EQ(Tick(), Log{"parent starts child"});  // the child joins at the end of this update
    ASSERT_NE(child, nullptr);
    Tick();  // newer first: the child yields 42, then the parent records the child
    // The parent yielded the child one update earlier, but the link between them is set only when
    // the parent is next advanced.
    EXPECT_EQ(parent->ChildCoroutine(), child);
    EXPECT_EQ(child->ParentCoroutine(), parent);
    EXPECT_FALSE(child->IsFinish());
    // The child ends with result 42, and the parent, advanced after it, sees it stopped.
    EXPECT_EQ(Tick(), Log{"parent resumed"});
    EXPECT_TRUE(child->IsFinish());
    EXPECT_EQ(child->Result().Int(), 42);
    EXPECT_TRUE(parent->IsFinish());
    // The parent yields nothing after its child, so the child's 42 stays as its own result.
    EXPECT_EQ(parent->Result().Int(), 42);
    EXPECT_EQ(parent->ChildCoroutine(), nullptr);
    EXPECT_EQ(MyCoroutineManager::ActiveCount(), 0);
}

TEST_F(MyCoroutineTest, PausingTheParentHoldsTheChild) {
    std::shared_ptr<MyCoroutine> child;
    auto parent = MyCoroutineManager::StartCoroutine(Parent(&log, &child, Steps(&log, "c", 3)));
    Tick();
    Tick();                        // parent starts the child
    // The pause below reaches the child through this link, so the test first runs the update that
    // sets it.
    EXPECT_EQ(Tick(), Log{"c1"});  // and records it
    EXPECT_EQ(Tick(), Log{"c2"});
    parent->Pause();
    EXPECT_TRUE(parent->IsSelfPaused());
    EXPECT_TRUE(child->IsParentPaused());
    EXPECT_TRUE(child->IsPause());
    // The child's own state is still running; only the parent's pause holds it. IsRunning and
    // IsPause can therefore both be true.
    EXPECT_TRUE(child->IsRunning());
    EXPECT_EQ(Tick(), Log{});
    EXPECT_EQ(Tick(), Log{});
    parent->Resume();
    // The pause loses no step: c3 follows c2.
    EXPECT_EQ(Tick(), Log{"c3"});
}

TEST_F(MyCoroutineTest, PauseAndResumeOnlyMoveBetweenRunningAndPaused) {
    auto co = MyCoroutineManager::StartCoroutine(Steps(&log, "a", 3));
    co->Resume();
    EXPECT_TRUE(co->IsRunning());
    co->Pause();
    co->Pause();
    EXPECT_EQ(co->State(), MyCoroutine::EState::Paused);
    // Stopped is final, and neither Resume nor Pause leads out of it.
    co->Stop();
    co->Resume();
    co->Pause();
    EXPECT_EQ(co->State(), MyCoroutine::EState::Stopped);
}

TEST_F(MyCoroutineTest, StoppingAParentStopsItsChildAndTheManagerDropsBoth) {
    std::shared_ptr<MyCoroutine> child;
    auto parent = MyCoroutineManager::StartCoroutine(Parent(&log, &child, Steps(&log, "c", 5)));
    Tick();
    Tick();
    EXPECT_EQ(Tick(), Log{"c1"});
    EXPECT_EQ(MyCoroutineManager::ActiveCount(), 2);
    parent->Stop();
    EXPECT_TRUE(parent->IsFinish());
    // The stop reaches the child inside the call, while the manager drops both only at its next
    // update.
    EXPECT_TRUE(child->IsFinish());
    EXPECT_EQ(parent->ChildCoroutine(), nullptr);
    EXPECT_EQ(Tick(), Log{});
    EXPECT_EQ(MyCoroutineManager::ActiveCount(), 0);
}

TEST_F(MyCoroutineTest, RoutineMayStopItselfInsideItsStep) {
    std::shared_ptr<MyCoroutine> self;
    self = MyCoroutineManager::StartCoroutine(StopsItself(&log, &self));
    Tick();
    EXPECT_EQ(Tick(), (Log{"S1", "S1 continues"}));
    EXPECT_TRUE(self->IsFinish());
    // The routine stopped during this update is still counted, and the next update removes it.
    EXPECT_EQ(MyCoroutineManager::ActiveCount(), 1);
    EXPECT_EQ(Tick(), Log{});
    EXPECT_EQ(MyCoroutineManager::ActiveCount(), 0);
    self.reset();
}

TEST_F(MyCoroutineTest, ExceptionLeavesTheUpdateAndTheRestWaitForTheNextOne) {
    MyCoroutineManager::StartCoroutine(Steps(&log, "a", 3));
    auto thrower = MyCoroutineManager::StartCoroutine(Throwing(&log));
    MyCoroutineManager::StartCoroutine(Steps(&log, "c", 3));
    Tick();
    EXPECT_EQ(Tick(), (Log{"c1", "T1", "a1"}));
    log.clear();
    EXPECT_THROW(MyCoroutineManager::Update(0.1f), std::runtime_error);
    EXPECT_EQ(log, Log{"c2"});  // a was not advanced
    // The failed update cost a its turn but not its place, so it goes on with a2.
    EXPECT_EQ(Tick(), (Log{"c3", "a2"}));
    EXPECT_TRUE(thrower->IsFinish());
    EXPECT_EQ(MyCoroutineManager::ActiveCount(), 2);
}

TEST_F(MyCoroutineTest, ResetAndReleaseEmptyBothLists) {
    MyCoroutineManager::StartCoroutine(Steps(&log, "a", 3));
    Tick();
    // With a already active and b only started, both lists hold something when Reset runs.
    MyCoroutineManager::StartCoroutine(Steps(&log, "b", 3));
    MyCoroutineManager::Reset();
    EXPECT_EQ(MyCoroutineManager::ActiveCount(), 0);
    EXPECT_EQ(MyCoroutineManager::StartedCount(), 0);
    EXPECT_EQ(Tick(), Log{});
    MyCoroutineManager::StartCoroutine(Steps(&log, "c", 3));
    MyCoroutineManager::ReleaseAllCoroutine();
    EXPECT_EQ(Tick(), Log{});
    // A routine that had survived would log its first step only on the second update, so one
    // silent update proves nothing.
    EXPECT_EQ(Tick(), Log{});
}

}  // namespace
}  // namespace core
