/*
 * Averages the frame rate over short windows and publishes the live meter through a static
 * pointer.
 */
#include "core/GameState.h"

#include "platform/runtime/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace core {

GameState* GameState::instance = nullptr;

void GameState::ResetFPSCalculator() {
    fpsTimeLeft = fpsCalInterval;
    accum = 0.0f;
    frames = 0;
}

void GameState::OnCreate() {
    instance = this;
    Scene().KeepOnSceneLoad(Object());
}

void GameState::Start() {
    ResetFPSCalculator();
}

void GameState::Update() {
    const float delta = platform::Time::DeltaTime();
    fpsTimeLeft -= delta;
    // A frozen frame (time scale 0) adds nothing rather than dividing by zero.
    if (delta > 0.0f) accum += platform::Time::TimeScale() / delta;
    ++frames;
    if (fpsTimeLeft <= 0.0f) {
        // The mean of per-frame rates, not frames over time: at scale 1, frames of 0.1 and 0.5
        // seconds give (10 + 2) / 2 = 6.
        fps = accum / static_cast<float>(frames);
        ResetFPSCalculator();
    }
}

void GameState::OnDestroy() {
    // A newer meter may have taken the pointer, which must then stay.
    if (instance == this) instance = nullptr;
}

}  // namespace core
