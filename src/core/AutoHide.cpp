/*
 * Turns the moment of activation into a deadline and switches the object off at the first update
 * that reaches it.
 */
#include "core/AutoHide.h"

#include <nlohmann/json.hpp>

#include "platform/runtime/Time.h"
#include "platform/scene/SceneObject.h"

namespace core {

void AutoHide::Configure(const nlohmann::json& fields) {
    Duration = fields.value("Duration", Duration);
}

void AutoHide::OnEnable() {
    // Fixed here, so changing `Duration` later affects only the next activation.
    endTime = platform::Time::GameTime() + Duration;
}

void AutoHide::Update() {
    if (platform::Time::GameTime() >= endTime) Object().SetActive(false);
}

}  // namespace core
