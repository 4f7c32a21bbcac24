#pragma once
// The engine run time: owns the backend (window, offscreen or null), the renderer, the scene and
// the clocks, and runs the frame loop: events, clock, component Start/Update, frame callbacks,
// LateUpdate, deferred destruction, rendering, presenting. One engine at a time, reachable
// through Instance() while it lives; made by main() (or a test) and never copied.
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/runtime/FrameClock.h"

namespace platform {

class Renderer;
class SceneManager;

// Which backend to start with.
enum class BackendChoice {
    Auto,      // a window when a display exists, else headless
    Window,    // a window or a start-up error
    Headless,  // EGL offscreen if it initialises, else null
    Null,      // nothing drawn
};

struct EngineConfig {
    BackendChoice backend = BackendChoice::Auto;
    int screenWidth = 1280;
    int screenHeight = 720;
    std::string title = "Formations";
    // Every frame lasts exactly this long (game and real time alike): repeatable headless runs.
    std::optional<float> fixedStep;
};

class Engine final : private BackendListener {
public:
    explicit Engine(const EngineConfig& config = {});
    // With a backend made elsewhere (tests).
    Engine(const EngineConfig& config, std::unique_ptr<Backend> backend);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Throws std::logic_error when no engine exists.
    static Engine& Instance();
    static bool Exists();

    SceneManager& Scene() { return *scene_; }
    Renderer& GetRenderer() { return *renderer_; }
    Backend& GetBackend() { return *backend_; }
    BackendKind Kind() const { return backend_->Kind(); }
    FrameClock& Clock() { return clock_; }
    const FrameClock& Clock() const { return clock_; }

    // One frame. Returns false once quitting was asked for (the frame is not run then).
    bool RunFrame();
    // Frames until Quit (or the window closes), or until `maxFrames` ran. Returns the frames run.
    int64_t Run(std::optional<int64_t> maxFrames = std::nullopt);
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // Paused while minimised: no frames run, real time goes on. Components hear of it through
    // OnApplicationPause, listeners here. Tests and the advert service may call these directly.
    bool IsPaused() const { return paused_; }
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationFocus(bool focused);
    bool HasFocus() const { return focused_; }
    int AddPauseListener(std::function<void(bool paused)> listener);
    void RemovePauseListener(int token);

    // Called every frame after the components' Update, in the order added.
    int AddFrameCallback(std::function<void()> callback);
    void RemoveFrameCallback(int token);

    // The input layer's tap on the window's input (none arrives headless).
    void SetInputEventHandler(std::function<void(const InputEvent&)> handler) {
        inputEventHandler_ = std::move(handler);
    }

private:
    void OnQuitRequested() override { quitRequested_ = true; }
    void OnApplicationPause(bool paused) override { NotifyApplicationPause(paused); }
    void OnApplicationFocus(bool focused) override { NotifyApplicationFocus(focused); }
    void OnScreenResized(int width, int height) override;
    void OnInputEvent(const InputEvent& event) override;
    double MeasureRealTime();
    void RunFrameCallbacks();

    EngineConfig config_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<SceneManager> scene_;
    FrameClock clock_;
    bool quitRequested_ = false;
    bool paused_ = false;
    bool focused_ = true;
    double lastRealTime_ = -1.0;
    std::map<int, std::function<void(bool)>> pauseListeners_;
    std::map<int, std::function<void()>> frameCallbacks_;
    std::vector<int> removedCallbacks_;
    bool runningCallbacks_ = false;
    int nextToken_ = 1;
    std::function<void(const InputEvent&)> inputEventHandler_;
};

}  // namespace platform
