/*
 * Forwards each call to the clock of the engine running at that moment and keeps no value of its
 * own.
 */
#include "platform/runtime/Time.h"

#include "platform/runtime/Engine.h"

namespace platform {

float Time::DeltaTime() {
    return Engine::Instance().Clock().DeltaTime();
}
float Time::UnscaledDeltaTime() {
    return Engine::Instance().Clock().UnscaledDeltaTime();
}
float Time::GameTime() {
    return Engine::Instance().Clock().GameTime();
}
float Time::UnscaledTime() {
    return Engine::Instance().Clock().UnscaledTime();
}
float Time::RealtimeSinceStartup() {
    return Engine::Instance().Clock().RealtimeSinceStartup();
}
float Time::TimeScale() {
    return Engine::Instance().Clock().TimeScale();
}
// Takes effect at the clock's next Advance: the current frame keeps the DeltaTime it started with.
void Time::SetTimeScale(float scale) {
    Engine::Instance().Clock().SetTimeScale(scale);
}
long long Time::FrameCount() {
    return Engine::Instance().Clock().FrameCount();
}

}  // namespace platform
