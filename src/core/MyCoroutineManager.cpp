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

// Pops rather than clears, so the slots kept for reuse do not keep routines alive.
void Empty(CoroutineList& list) {
    while (list.size > 0) list.Pop();
}

}  // namespace

std::shared_ptr<MyCoroutine> MyCoroutineManager::StartCoroutine(Routine iterator) {
    if (!iterator) return nullptr;
    auto coroutine = std::make_shared<MyCoroutine>(std::move(iterator));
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
