#include "core/MyCoroutineManager.h"

#include "core/MFList.h"

namespace core {
namespace {

using CoroutineList = MFList<std::shared_ptr<MyCoroutine>>;

CoroutineList& Coroutines() {
    static CoroutineList mCoroutines;
    return mCoroutines;
}

CoroutineList& SalvageCoroutines() {
    static CoroutineList mSalvageCoroutines;
    return mSalvageCoroutines;
}

// Routine objects and their shared counts come from the routine frame pool, like the frames:
// a routine started every tick then costs no heap allocation.
template <typename T>
struct PooledAllocator {
    using value_type = T;
    PooledAllocator() = default;
    template <typename U>
    PooledAllocator(const PooledAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(RoutineFramePool::Allocate(n * sizeof(T))); }
    void deallocate(T* block, size_t n) noexcept { RoutineFramePool::Free(block, n * sizeof(T)); }
    template <typename U>
    bool operator==(const PooledAllocator<U>&) const noexcept {
        return true;
    }
};

// Pops rather than clears, so the slots kept for reuse do not keep routines alive.
void Empty(CoroutineList& list) {
    while (list.size > 0) list.Pop();
}

}  // namespace

std::shared_ptr<MyCoroutine> MyCoroutineManager::StartCoroutine(Routine iterator) {
    if (!iterator) return nullptr;
    auto coroutine = std::allocate_shared<MyCoroutine>(PooledAllocator<MyCoroutine>(), std::move(iterator));
    SalvageCoroutines().Add(coroutine);
    return coroutine;
}

void MyCoroutineManager::Update(float delta_time) {
    CoroutineList& active = Coroutines();
    for (int32_t i = active.size - 1; i >= 0; --i) {
        // A step may reset or release the manager; what fell off the end is skipped.
        if (i >= active.size) continue;
        std::shared_ptr<MyCoroutine> coroutine = active[i];  // alive through its own step
        if (coroutine->Update(delta_time) && i < active.size && active[i] == coroutine) active.RemoveAt(i);
    }
    CoroutineList& started = SalvageCoroutines();
    for (int32_t i = 0; i < started.size; ++i) active.Add(started[i]);
    Empty(started);
}

void MyCoroutineManager::Reset() {
    Empty(Coroutines());
    Empty(SalvageCoroutines());
}

void MyCoroutineManager::ReleaseAllCoroutine() {
    Coroutines().Release();
    SalvageCoroutines().Release();
}

int32_t MyCoroutineManager::ActiveCount() {
    return Coroutines().size;
}
int32_t MyCoroutineManager::StartedCount() {
    return SalvageCoroutines().size;
}

}  // namespace core
