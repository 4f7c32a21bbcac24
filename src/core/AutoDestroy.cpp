/*
 * Adds up frame time on each update and destroys its object at once when the sum has passed the
 * limit.
 */
#include "core/AutoDestroy.h"

#include <nlohmann/json.hpp>

#include "platform/runtime/Time.h"
#include "platform/scene/SceneManager.h"

namespace core {

void AutoDestroy::Configure(const nlohmann::json& fields) {
    Duration = fields.value("Duration", Duration);
}

void AutoDestroy::Update() {
    // With `Duration` 0 the first update still only advances the clock.
    if (clock > Duration)
        Scene().DestroyImmediate(Object());
    else
        clock += platform::Time::DeltaTime();
}

}  // namespace core
