// The start-up scene's small behaviours on a null-backend engine with fixed frames: the
// frame-rate meter, the self-destroying and self-hiding objects, and tap-to-hide.
#include <gtest/gtest.h>

#include <memory>

#include "core/AutoDestroy.h"
#include "core/AutoHide.h"
#include "core/GameState.h"
#include "core/TapToHide.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace {

class StartupBehavioursTest : public ::testing::Test {
protected:
    void SetUp() override { Start(1.0f / 60.0f); }
    void Start(float step) {
        engine.reset();
        platform::EngineConfig config;
        config.backend = platform::BackendChoice::Null;
        config.fixedStep = step;
        engine = std::make_unique<platform::Engine>(config);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }
    platform::SceneManager& Scene() { return engine->Scene(); }
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(StartupBehavioursTest, TheFrameRateReadsSixtyRefreshedEveryHalfSecondAndSurvivesSceneLoads) {
    Scene().RegisterScene("Other", [](platform::SceneManager&) {});
    auto& meter = Scene().CreateObject("GameState").AddComponent<core::GameState>();
    EXPECT_EQ(core::GameState::Instance(), &meter);
    Frames(29);
    EXPECT_EQ(meter.FPS(), 0.0f);  // the first half second is not over
    Frames(2);
    EXPECT_NEAR(meter.FPS(), 60.0f, 0.01f);
    Scene().LoadSceneNow("Other");
    EXPECT_EQ(core::GameState::Instance(), &meter);
    platform::Time::SetTimeScale(0.5f);  // half-speed frames still count as 60 a second
    Frames(70);
    EXPECT_NEAR(meter.FPS(), 60.0f, 0.01f);
    platform::Time::SetTimeScale(1.0f);
}

TEST_F(StartupBehavioursTest, AutoDestroyLivesOneFramePastItsDuration) {
    auto& object = Scene().CreateObject("Effect");
    const platform::ObjectId id = object.Id();
    object.AddComponent<core::AutoDestroy>().Duration = 0.04f;  // between two and three frames of 1/60
    Frames(3);  // the third update takes the clock past 0.04 without destroying
    EXPECT_NE(Scene().Find(id), nullptr);
    Frames(1);
    EXPECT_EQ(Scene().Find(id), nullptr);
}

TEST_F(StartupBehavioursTest, AutoHideCountsFromTheLatestActivation) {
    Start(0.1f);
    auto& object = Scene().CreateObject("Hint");
    object.AddComponent<core::AutoHide>().Duration = 0.5f;
    Frames(3);
    object.SetActive(false);
    object.SetActive(true);  // shown again at 0.3 s: hidden at 0.8 s, not 0.5 s
    Frames(4);
    EXPECT_TRUE(object.ActiveSelf());
    Frames(2);
    EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(StartupBehavioursTest, TapToHideHidesItsTargetOrItself) {
    auto& panel = Scene().CreateObject("Panel");
    auto& button = Scene().CreateObject("Close", &panel);
    auto& lone = Scene().CreateObject("Lone");
    auto& toPanel = button.AddComponent<core::TapToHide>();
    toPanel.SetTargetObj(&panel);
    auto& self = lone.AddComponent<core::TapToHide>();
    Frames(1);
    toPanel.OnClick();
    self.OnClick();
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_TRUE(button.ActiveSelf());
    EXPECT_FALSE(lone.ActiveSelf());
}

}  // namespace
