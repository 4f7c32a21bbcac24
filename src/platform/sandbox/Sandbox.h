#pragma once
// The engine-layer sandbox (`game --engine-sandbox`, and the scene under the game-layer sandbox of
// `./game sandbox`): a scene that exercises the engine on its own, no
// game code: a battle-style orthographic camera over a ground, a dynamic mesh of moving sprites
// rebuilt every frame, a depth-sorted layer of translucent sprites, an overlay camera and a
// perspective view drawn into a render target and shown on screen. Headless runs can write the
// last frame as a PNG. Run from main(); owns its engine for the run.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/Engine.h"

namespace platform {

class RenderTarget;
class SceneManager;

struct SandboxOptions {
    BackendChoice backend = BackendChoice::Auto;
    int64_t frames = 0;      // 0: until the window closes (headless: 600 frames)
    std::string screenshot;  // written after the last frame when not empty
};

class Sandbox {
public:
    // Returns the process exit status; throws on engine errors like any start-up.
    static int Run(const SandboxOptions& options);
    static constexpr const char* SCENE_NAME = "Sandbox";
    // Registers the scene with the engine's scene manager (tests load it themselves).
    static void RegisterScene(Engine& engine);
    // Builds the scene's objects into `scene`: what the registered scene does, for scenes that
    // add their own on top. Without the overlay nothing is drawn on the UI layer (5) and the
    // model view is left for the caller to show; the render target holding it is returned.
    static std::shared_ptr<RenderTarget> BuildScene(SceneManager& scene, bool withOverlay = true);
};

}  // namespace platform
