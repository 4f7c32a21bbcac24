/*
 * Runs whole engine frames on the null backend and checks what happens in them and in which order:
 * updates, callbacks, late updates, destruction, pausing, quitting, time scaling and scene
 * loading. Every test builds its Engine as a local, because a second one cannot exist beside it,
 * and the static Time calls need one alive. A fixed step stands in for measured time, which makes
 * the expected times predictable. Order is read from a log of strings that components and
 * callbacks append to.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend/NullBackend.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneManager.h"

namespace platform {
namespace {

EngineConfig NullConfig(std::optional<float> step = 0.02f) {
    EngineConfig config;
    config.backend = BackendChoice::Null;
    config.screenWidth = 640;
    config.screenHeight = 480;
    config.fixedStep = step;
    return config;
}

// Writes a log entry for each hook the engine calls. The log is only referenced, and the tests
// declare it after the engine, so it is gone before the engine shuts down; a hook that runs during
// shutdown must not write to it.
class Probe : public Component {
public:
    explicit Probe(std::vector<std::string>& log) : log_(log) {}

protected:
    // std::to_string prints six decimals, hence "update 0.020000" in the expected logs.
    void Update() override { log_.push_back("update " + std::to_string(Time::GameTime())); }
    void LateUpdate() override { log_.push_back("late"); }
    void OnApplicationPause(bool paused) override { log_.push_back(paused ? "paused" : "resumed"); }

private:
    std::vector<std::string>& log_;
};

TEST(Engine, OneEngineAtATimeReachableWhileItLives) {
    EXPECT_FALSE(Engine::Exists());
    EXPECT_THROW(Engine::Instance(), std::logic_error);
    EXPECT_THROW(Time::DeltaTime(), std::logic_error);
    {
        Engine engine(NullConfig());
        EXPECT_EQ(&Engine::Instance(), &engine);
        EXPECT_EQ(engine.Kind(), BackendKind::Null);
        EXPECT_EQ(Screen::Width(), 640);
        EXPECT_EQ(Screen::Height(), 480);
        EXPECT_THROW(Engine second(NullConfig()), std::logic_error);
    }
    EXPECT_FALSE(Engine::Exists());
}

// Destroy hooks that clear something in the scene, as a battle still running when the window
// closes does: they find the engine's scene and the objects still there.
class SceneToucher : public Component {
public:
    // An id can still be looked up after its object has gone, where a pointer would dangle.
    ObjectId other = 0;
    // Points at a local of the test, because the component no longer exists when the result is
    // read.
    bool* found = nullptr;

protected:
    void OnDestroy() override { *found = Engine::Instance().Scene().Find(other) != nullptr; }
};

TEST(Engine, DestroyHooksAtShutdownStillReachTheScene) {
    // Declared outside the engine's block, since the hook writes to it while the engine is being
    // destroyed at the closing brace.
    bool found = false;
    {
        Engine engine(NullConfig());
        auto& toucher = engine.Scene().CreateObject("Toucher").AddComponent<SceneToucher>();
        toucher.other = engine.Scene().CreateObject("Other").Id();
        toucher.found = &found;
        engine.RunFrame();
    }
    // This stays false if the hook never ran or if the other object was already gone.
    EXPECT_TRUE(found);
}

TEST(Engine, AFrameRunsUpdatesCallbacksLateUpdatesThenDestructionAndDrawing) {
    Engine engine(NullConfig());
    std::vector<std::string> log;
    SceneObject& object = engine.Scene().CreateObject("Probe");
    object.AddComponent<Probe>(log);
    engine.AddFrameCallback([&] { log.push_back("callback"); });
    int token = engine.AddFrameCallback([&] { log.push_back("second"); });
    EXPECT_TRUE(engine.RunFrame());
    engine.RemoveFrameCallback(token);
    // The object gets no further hooks once destroyed: the second frame adds neither "update" nor
    // "late" to the log, only "callback" from the one callback left.
    engine.Scene().Destroy(object);
    EXPECT_TRUE(engine.RunFrame());
    EXPECT_EQ(log, (std::vector<std::string>{"update 0.020000", "callback", "second", "late", "callback"}));
    EXPECT_EQ(engine.Scene().ObjectCount(), 0u);
    EXPECT_FLOAT_EQ(Time::GameTime(), 0.04f);
    EXPECT_EQ(Time::FrameCount(), 2);
}

TEST(Engine, PausedApplicationsRunNoFramesWhileRealTimeGoesOn) {
    // Multiples of 0.5 are exact in binary, so the sums below carry no rounding.
    Engine engine(NullConfig(0.5f));
    std::vector<std::string> log;
    engine.Scene().CreateObject("Probe").AddComponent<Probe>(log);
    std::vector<bool> heard;
    engine.AddPauseListener([&](bool paused) { heard.push_back(paused); });
    engine.RunFrame();
    engine.NotifyApplicationPause(true);
    engine.NotifyApplicationPause(true);  // repeated reports change nothing
    // A paused frame still returns true, meaning the engine has not quit. Four of them add 4 * 0.5
    // = 2.0 to the real time of 0.5, giving 2.5, while game time stays at 0.5.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(engine.RunFrame());
    EXPECT_FLOAT_EQ(Time::GameTime(), 0.5f);
    EXPECT_FLOAT_EQ(Time::RealtimeSinceStartup(), 2.5f);
    engine.NotifyApplicationPause(false);
    engine.RunFrame();
    EXPECT_FLOAT_EQ(Time::GameTime(), 1.0f);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(log, (std::vector<std::string>{"update 0.500000", "late", "paused", "resumed",
                                             "update 1.000000", "late"}));
}

TEST(Engine, FrameCallbacksMayRemoveThemselvesAndAddOthers) {
    Engine engine(NullConfig());
    std::vector<std::string> log;
    int once = 0;
    // The token is known only after AddFrameCallback returns, so the callback must capture the
    // variable by reference; a copy would hold 0.
    once = engine.AddFrameCallback([&] {
        log.push_back("once");
        engine.RemoveFrameCallback(once);
        // The log captured here is the test's own local, so the new callback stays valid after the
        // one that added it is removed.
        engine.AddFrameCallback([&] { log.push_back("added"); });
    });
    engine.AddFrameCallback([&] { log.push_back("always"); });
    engine.Run(2);
    // The added callback goes to the end of the list and already runs in the frame that adds it.
    // The second frame then has only "always" and "added".
    EXPECT_EQ(log, (std::vector<std::string>{"once", "always", "added", "always", "added"}));
}

TEST(Engine, RunStopsAtTheFrameLimitOrWhenQuitIsAsked) {
    Engine engine(NullConfig());
    EXPECT_EQ(engine.Run(5), 5);
    int frames = 0;
    engine.AddFrameCallback([&] {
        if (++frames == 3) engine.Quit();
    });
    EXPECT_EQ(engine.Run(100), 2);  // the frame that asks to quit does not count as run on
    // Quitting is lasting: later frames report false as well.
    EXPECT_FALSE(engine.RunFrame());
}

TEST(Engine, TheTimeScaleSlowsGameTimeOnly) {
    Engine engine(NullConfig(0.1f));
    Time::SetTimeScale(0.5f);
    engine.Run(4);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
    // Four steps of 0.1 at half speed give 0.2 of game time and 0.4 unscaled; the tolerance allows
    // for rounding in the repeated sums.
    EXPECT_NEAR(Time::GameTime(), 0.2f, 1e-6f);
    EXPECT_NEAR(Time::UnscaledTime(), 0.4f, 1e-6f);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
}

TEST(Engine, ScenesLoadedByNameTakeEffectNextFrame) {
    Engine engine(NullConfig());
    engine.Scene().RegisterScene("Start", [](SceneManager& s) { s.CreateObject("Loader"); });
    engine.Scene().RegisterScene("Menu", [](SceneManager& s) { s.CreateObject("Menu"); });
    engine.Scene().LoadScene("Start");
    engine.RunFrame();
    EXPECT_NE(engine.Scene().FindByPath("Loader"), nullptr);
    engine.Scene().LoadScene("Menu");
    // LoadScene only notes the request, so the old scene's objects can still be found until the
    // next RunFrame swaps the scenes.
    EXPECT_NE(engine.Scene().FindByPath("Loader"), nullptr);
    engine.RunFrame();
    EXPECT_EQ(engine.Scene().FindByPath("Loader"), nullptr);
    EXPECT_NE(engine.Scene().FindByPath("Menu"), nullptr);
}

}  // namespace
}  // namespace platform
