#pragma once
// Holds every live routine and advances them when the war lifecycle says so, once per frame
// with the scaled frame time; battle work stops whenever it stops being advanced. A routine
// started now becomes active at the end of the next update and runs its first step at the one
// after. Process-wide static state; main thread only.
#include <cstdint>
#include <memory>

#include "core/MyCoroutine.h"

namespace core {

class MyCoroutineManager {
public:
    // Null for an empty body; otherwise a Running routine that joins at the next update.
    static std::shared_ptr<MyCoroutine> StartCoroutine(Routine iterator);
    // Advances the active routines from the newest to the oldest, drops the finished ones, then
    // activates those started since the last update, in the order they were started. An
    // exception from a step leaves here; the routines not yet advanced wait for the next update.
    static void Update(float delta_time);
    // Empties both lists, keeping their storage.
    static void Reset();
    // Empties both lists and drops their storage.
    static void ReleaseAllCoroutine();

    static int32_t ActiveCount();
    static int32_t StartedCount();
};

}  // namespace core
