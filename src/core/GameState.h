#pragma once
// The frame-rate meter: averages the frame rate over half-second windows, once per rendered
// frame. A component made once in the start-up scene and kept across scene loads; Instance() is
// the live one (null before it exists and after it is destroyed). The tick engine reads FPS()
// for its online notification. Main thread only.
#include <cstdint>

#include "platform/scene/Component.h"

namespace core {

class GameState final : public platform::Component {
public:
    static constexpr float fpsCalInterval = 0.5f;
    static constexpr const char* COMPONENT_TYPE = "GameState";

    static GameState* Instance() { return instance; }

    // 0 until the first window has closed.
    float FPS() const { return fps; }
    void ResetFPSCalculator();

protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static GameState* instance;

    float fps = 0.0f;
    float accum = 0.0f;
    int32_t frames = 0;
    float fpsTimeLeft = fpsCalInterval;
};

}  // namespace core
