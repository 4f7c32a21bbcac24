#pragma once
// One cooperative routine: a Routine body plus its run state, its result and its links to the
// routine it waits for (child) and the routine that waits for it (parent). Made and advanced by
// MyCoroutineManager, once per update; always owned through a shared pointer (the parent links
// rely on it). A routine may stop itself from inside its own step, but must not advance itself.
#include <cstdint>
#include <memory>

#include "core/EventArg.h"
#include "core/Routine.h"

namespace core {

class MyCoroutine : public std::enable_shared_from_this<MyCoroutine> {
public:
    enum class EState : int32_t { NotInit = 0, Stopped = 1, Running = 2, Paused = 3 };

    // Running, or Stopped when `itr` holds no body.
    explicit MyCoroutine(Routine itr);
    MyCoroutine(const MyCoroutine&) = delete;
    MyCoroutine& operator=(const MyCoroutine&) = delete;

    EState State() const { return mState; }
    const EventArg& Result() const { return mResult; }
    bool HasResult() const { return !mResult.IsNone(); }

    bool IsRunning() const { return mState == EState::Running; }
    bool IsFinish() const { return mState == EState::Stopped; }
    bool IsSelfPaused() const { return mState == EState::Paused; }
    bool IsParentPaused() const;
    bool IsPause() const { return IsSelfPaused() || IsParentPaused(); }

    void Pause();
    void Resume();
    // Final: drops the body; stops the child routine too, if there is one.
    void Stop();

    // Advances as far as the current wait allows; true once the routine has finished.
    bool Update(float delta_time);

    const std::shared_ptr<MyCoroutine>& ChildCoroutine() const { return mChildCoroutine; }
    std::shared_ptr<MyCoroutine> ParentCoroutine() const { return mParentCoroutine.lock(); }

private:
    // Runs the body to its next yield; true if it yielded again, false if it ended.
    bool AdvanceIterator();
    // Advances, then reports as Update does.
    bool Step();
    bool Finish();

    Routine mIterator;
    EState mState;
    std::shared_ptr<MyCoroutine> mChildCoroutine;
    std::weak_ptr<MyCoroutine> mParentCoroutine;
    EventArg mResult;
    // The body cannot be destroyed while it is running; Stop() from inside a step defers it.
    bool mAdvancing = false;
    bool mDropIteratorAfterStep = false;
};

}  // namespace core
