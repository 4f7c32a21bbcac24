/*
 * Each reading asks the installed source first and falls back to the engine's clock, so a source
 * set or emptied between two calls counts from the next call.
 */
#include "presentation/PresentationClock.h"

#include "battle/TickManager.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"

namespace presentation {

PresentationClock& PresentationClock::Instance() {
    static PresentationClock instance;
    return instance;
}

float PresentationClock::WarTime() const {
    return warTime_ ? warTime_() : battle::TickManager::Instance().WarTime();
}

float PresentationClock::DeltaTime() const {
    if (deltaTime_) return deltaTime_();
    return platform::Engine::Exists() ? platform::Time::DeltaTime() : 0.0f;
}

}  // namespace presentation
