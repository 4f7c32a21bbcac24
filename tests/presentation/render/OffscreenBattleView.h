#pragma once
// The offscreen picture the battle's render tests draw into: an engine on the EGL surfaceless
// backend, stepped at a fixed frame time where a test needs every run to draw the same frames,
// and the battle's camera object at the origin looking along +z. Each test still checks that the backend
// really is the offscreen one before it reads a pixel.
#include <memory>
#include <optional>

#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"

namespace presentation::rendertest {

inline std::unique_ptr<platform::Engine> MakeOffscreenEngine(int width, int height,
                                                             std::optional<float> fixedStep) {
    platform::EngineConfig config;
    config.backend = platform::BackendChoice::Headless;
    config.screenWidth = width;
    config.screenHeight = height;
    config.fixedStep = fixedStep;
    return std::make_unique<platform::Engine>(config);
}

inline platform::Camera& AddBattleCamera(platform::Engine& engine, const platform::Color& background) {
    auto& camera = engine.Scene().CreateObject("BattleCamera").AddComponent<platform::Camera>();
    camera.SetBackgroundColor(background);
    return camera;
}

}  // namespace presentation::rendertest
