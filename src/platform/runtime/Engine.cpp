#include "platform/runtime/Engine.h"

#include <chrono>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/backend/BackendFactory.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/SceneManager.h"

namespace platform {
namespace {

Engine* gCurrent = nullptr;

// While minimised the loop sleeps this long between looks at the event queue.
constexpr double PAUSED_WAIT_SECONDS = 0.1;

}  // namespace

Engine::Engine(const EngineConfig& config)
    : Engine(config,
             BackendFactory::Create(config.backend, config.screenWidth, config.screenHeight, config.title)) {}

Engine::Engine(const EngineConfig& config, std::unique_ptr<Backend> backend)
    : config_(config), backend_(std::move(backend)) {
    if (gCurrent != nullptr) throw std::logic_error("only one engine may run at a time");
    if (!backend_) throw std::invalid_argument("the engine needs a backend");
    clock_.SetFixedStep(config.fixedStep);
    Screen::SetSize(backend_->ScreenWidth(), backend_->ScreenHeight());
    renderer_ = std::make_unique<Renderer>(backend_->Device());
    scene_ = std::make_unique<SceneManager>();
    gCurrent = this;
    Log(LogCategory::Load, "Engine - {} backend, {} x {}", BackendKindName(backend_->Kind()), Screen::Width(),
        Screen::Height());
}

Engine::~Engine() {
    // Components may ask for the engine and its scene in their destroy hooks (a battle still
    // running when the window closes clears its managers): both stay reachable until every
    // object is gone, and the scene goes before the device its meshes live on.
    scene_->DestroyAll();
    scene_.reset();
    renderer_.reset();
    backend_.reset();
    gCurrent = nullptr;
}

Engine& Engine::Instance() {
    if (gCurrent == nullptr) throw std::logic_error("no engine is running");
    return *gCurrent;
}

bool Engine::Exists() {
    return gCurrent != nullptr;
}

double Engine::MeasureRealTime() {
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const double elapsed = lastRealTime_ < 0.0 ? 0.0 : now - lastRealTime_;
    lastRealTime_ = now;
    return elapsed;
}

bool Engine::RunFrame() {
    backend_->PollEvents(*this);
    if (quitRequested_) return false;
    const double elapsed = MeasureRealTime();
    if (paused_) {
        clock_.AddRealTime(clock_.FixedStep() ? *clock_.FixedStep() : elapsed);
        backend_->WaitForEvents(PAUSED_WAIT_SECONDS);
        return true;
    }
    clock_.Advance(elapsed);

    scene_->BeginFrame();
    scene_->Update();
    RunFrameCallbacks();
    scene_->LateUpdate();
    scene_->EndFrame();

    renderer_->RenderFrame(*scene_, Screen::Width(), Screen::Height());
    backend_->Present();
    return !quitRequested_;
}

int64_t Engine::Run(std::optional<int64_t> maxFrames) {
    int64_t frames = 0;
    while (!maxFrames || frames < *maxFrames) {
        if (!RunFrame()) break;
        if (!paused_) ++frames;
    }
    return frames;
}

void Engine::NotifyApplicationPause(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    Log(LogCategory::Load, "Application - {}", paused ? "paused" : "resumed");
    scene_->BroadcastApplicationPause(paused);
    auto listeners = pauseListeners_;
    for (const auto& [token, listener] : listeners) listener(paused);
}

void Engine::NotifyApplicationFocus(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    scene_->BroadcastApplicationFocus(focused);
}

int Engine::AddPauseListener(std::function<void(bool)> listener) {
    int token = nextToken_++;
    pauseListeners_.emplace(token, std::move(listener));
    return token;
}

void Engine::RemovePauseListener(int token) {
    pauseListeners_.erase(token);
}

int Engine::AddFrameCallback(std::function<void()> callback) {
    int token = nextToken_++;
    frameCallbacks_.emplace(token, std::move(callback));
    return token;
}

void Engine::RemoveFrameCallback(int token) {
    // A callback may remove itself or others while they run: they go once the round is over.
    if (runningCallbacks_)
        removedCallbacks_.push_back(token);
    else
        frameCallbacks_.erase(token);
}

void Engine::RunFrameCallbacks() {
    // By token, re-found after every call, so that callbacks may add others (they run this
    // frame) and remove any, without copying the table every frame.
    runningCallbacks_ = true;
    for (auto it = frameCallbacks_.begin(); it != frameCallbacks_.end();
         it = frameCallbacks_.upper_bound(it->first)) {
        bool removed = false;
        for (int token : removedCallbacks_) removed = removed || token == it->first;
        if (!removed) it->second();
    }
    runningCallbacks_ = false;
    for (int token : removedCallbacks_) frameCallbacks_.erase(token);
    removedCallbacks_.clear();
}

void Engine::OnScreenResized(int width, int height) {
    if (width > 0 && height > 0) Screen::SetSize(width, height);
}

void Engine::OnInputEvent(const InputEvent& event) {
    if (inputEventHandler_) inputEventHandler_(event);
}

}  // namespace platform
