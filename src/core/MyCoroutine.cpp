/*
 * Advances one routine a step at a time, according to what it last yielded: nothing, a child
 * routine, an instruction to wait on, or a value. Update returns true once the routine is over and
 * false while it has more to do; a pause holds it in place.
 */
#include "core/MyCoroutine.h"

#include <stdexcept>

namespace core {

MyCoroutine::MyCoroutine(Routine itr)
    : mIterator(std::move(itr)), mState(mIterator ? EState::Running : EState::Stopped) {}

bool MyCoroutine::IsParentPaused() const {
    for (auto parent = mParentCoroutine.lock(); parent; parent = parent->mParentCoroutine.lock())
        if (parent->IsSelfPaused()) return true;
    return false;
}

void MyCoroutine::Pause() {
    if (mState == EState::Running) mState = EState::Paused;
}

void MyCoroutine::Resume() {
    if (mState == EState::Paused) mState = EState::Running;
}

// A routine may stop itself from inside its own step. Its frame is still running then, so the
// iterator is only marked here and dropped once the step returns.
void MyCoroutine::Stop() {
    if (mAdvancing)
        mDropIteratorAfterStep = true;
    else
        mIterator = Routine();
    mState = EState::Stopped;
    if (mChildCoroutine) {
        mChildCoroutine->Stop();
        mChildCoroutine.reset();
    } else {
        mParentCoroutine.reset();
    }
}

bool MyCoroutine::AdvanceIterator() {
    // A destructor does the clean-up so that it also happens when Advance throws.
    struct Guard {
        MyCoroutine& self;
        ~Guard() {
            self.mAdvancing = false;
            if (self.mDropIteratorAfterStep) {
                self.mDropIteratorAfterStep = false;
                self.mIterator = Routine();
            }
        }
    };
    mAdvancing = true;
    Guard guard{*this};
    return mIterator.Advance();
}

bool MyCoroutine::Step() {
    return AdvanceIterator() ? false : Finish();
}

bool MyCoroutine::Finish() {
    mState = EState::Stopped;
    mParentCoroutine.reset();
    mIterator = Routine();  // the body has ended; free its frame now
    return true;
}

bool MyCoroutine::Update(float delta_time) {
    if (mAdvancing) throw std::logic_error("MyCoroutine: a routine advanced itself from inside its own step");
    if (!mIterator) return Finish();
    if (IsPause()) return false;

    const RoutineYield& last = mIterator.Current();
    switch (last.kind) {
        case RoutineYield::Kind::Nothing:
            return Step();
        case RoutineYield::Kind::Child: {
            if (!mChildCoroutine) {
                // The child is only linked here, not advanced; later updates poll it until it
                // finishes.
                mChildCoroutine = last.child;
                mChildCoroutine->mParentCoroutine = weak_from_this();
                return false;
            }
            if (!mChildCoroutine->IsFinish()) return false;
            EventArg childResult = mChildCoroutine->mResult;
            mChildCoroutine.reset();
            if (AdvanceIterator()) return false;
            mResult = childResult;
            return Finish();
        }
        case RoutineYield::Kind::Instruction:
            if (!last.instruction->Update(delta_time)) return false;
            return Step();
        case RoutineYield::Kind::Value: {
            // Copied first, because advancing can overwrite or free the yield that last refers to.
            // It becomes the result only if the routine ends now: yielding 1, then 2, then ending
            // leaves 2.
            EventArg value = last.value;
            if (AdvanceIterator()) return false;
            mResult = value;
            return Finish();
        }
    }
    return false;
}

}  // namespace core
