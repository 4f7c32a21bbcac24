#pragma once
// The resumable body of a cooperative routine, written as a C++ coroutine returning Routine.
// Each advance runs the body to its next co_yield; what it yields says what to wait for:
//   co_yield nullptr;                       the next manager update
//   co_yield SafeWaitForSeconds(1.5f);      an instruction, kept inside the routine until its next yield
//   co_yield &instruction;                  an instruction the body itself keeps alive
//   co_yield MyCoroutineManager::StartCoroutine(Child());   until that routine has stopped
//   co_yield EventArg(value);               a value; the last one before the body ends is its result
// Nothing of the body runs when it is created. Write routine bodies as functions or member
// functions taking their inputs by value; never as lambdas with captures (the captures die
// with the lambda object while the body is still suspended).
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "core/EventArg.h"
#include "core/IYieldInstruction.h"

namespace core {

class MyCoroutine;

// Recycles routine frames by size so that a routine started every battle tick reuses the
// frame the previous one left instead of going to the heap. Only Routine's promise calls it.
// Each thread keeps its own free lists, so a frame is never shared between threads' lists.
class RoutineFramePool {
public:
    static void* Allocate(size_t size);
    static void Free(void* block, size_t size) noexcept;
    // Frames of this size waiting for reuse on the calling thread.
    static int32_t FreeCount(size_t size);
};

// What a routine yielded last.
struct RoutineYield {
    enum class Kind : uint8_t { Nothing, Child, Instruction, Value };
    Kind kind = Kind::Nothing;
    std::shared_ptr<MyCoroutine> child;
    IYieldInstruction* instruction = nullptr;
    EventArg value;
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // Instructions yielded by value are stored inside the routine, up to this size.
    static constexpr size_t INLINE_INSTRUCTION_BYTES = 32;

    struct promise_type {
        RoutineYield current;
        std::exception_ptr error;

        static void* operator new(size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* block, size_t size) noexcept {
            RoutineFramePool::Free(block, size);
        }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always yield_value(std::nullptr_t) {
            Set(RoutineYield{});
            return {};
        }
        std::suspend_always yield_value(EventArg value) {
            RoutineYield y;
            if (!value.IsNone()) {
                y.kind = RoutineYield::Kind::Value;
                y.value = value;
            }
            Set(std::move(y));
            return {};
        }
        std::suspend_always yield_value(std::shared_ptr<MyCoroutine> child) {
            RoutineYield y;
            if (child) {
                y.kind = RoutineYield::Kind::Child;
                y.child = std::move(child);
            }
            Set(std::move(y));
            return {};
        }
        std::suspend_always yield_value(IYieldInstruction* instruction) {
            RoutineYield y;
            if (instruction) {
                y.kind = RoutineYield::Kind::Instruction;
                y.instruction = instruction;
            }
            Set(std::move(y));
            return {};
        }
        template <typename I>
        requires std::is_base_of_v<IYieldInstruction, I> std::suspend_always yield_value(I instruction) {
            static_assert(
                sizeof(I) <= INLINE_INSTRUCTION_BYTES && alignof(I) <= alignof(std::max_align_t),
                "instruction too large to yield by value; yield a pointer to one the routine keeps");
            RoutineYield y;
            y.kind = RoutineYield::Kind::Instruction;
            Set(std::move(y));
            stored_ = ::new (static_cast<void*>(storage_)) I(std::move(instruction));
            current.instruction = stored_;
            return {};
        }

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        promise_type& operator=(const promise_type&) = delete;
        ~promise_type() { DropStored(); }

    private:
        void Set(RoutineYield y) {
            DropStored();
            current = std::move(y);
        }
        void DropStored() {
            if (stored_) stored_->~IYieldInstruction();
            stored_ = nullptr;
        }

        alignas(std::max_align_t) std::byte storage_[INLINE_INSTRUCTION_BYTES];
        IYieldInstruction* stored_ = nullptr;
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Runs the body to its next yield: true if it yielded, false if it has ended (now or
    // before). An exception thrown by the body leaves here, and the body counts as ended.
    bool Advance() {
        if (!handle_ || handle_.done()) return false;
        handle_.resume();
        if (std::exception_ptr error = std::exchange(handle_.promise().error, nullptr))
            std::rethrow_exception(error);
        return !handle_.done();
    }

    // The last yield; still readable after the body has ended. Nothing before the first advance.
    const RoutineYield& Current() const { return handle_.promise().current; }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

}  // namespace core
