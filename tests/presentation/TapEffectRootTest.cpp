// The tap effect: one authored effect per click at the touched point under the UI camera, on
// widgets and on the battlefield alike; it plays out and goes, survives scene loads, and a
// missing template is reported once and leaves taps harmless.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UIWidget.h"
#include "presentation/TapEffectRoot.h"

namespace presentation {
namespace {

using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

// Taps are queued as touch events and run through the engine on the Null backend, and the tests
// look at the effect objects that a TapEffectRoot hangs under the UI camera. SetUp makes only the
// engine; MakeRoot adds the UI root, its camera and the component, and has to run before Effects,
// which reads the camera's children. The late creation lets a test change the resource folders
// first. Input and UIEventSystem are singletons, reset before the engine is made and after it is
// destroyed.
class TapEffectRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Input::Instance().Reset();
        platform::UIEventSystem::Instance().Reset();
        platform::EngineConfig config;
        config.backend = platform::BackendChoice::Null;
        config.screenWidth = 1280;
        config.screenHeight = 720;
        config.fixedStep = 1.0f / 60.0f;
        engine = std::make_unique<platform::Engine>(config);
    }
    void TearDown() override {
        engine.reset();
        platform::UIEventSystem::Instance().Reset();
        platform::Input::Instance().Reset();
    }
    TapEffectRoot& MakeRoot() {
        root = &platform::UIRoot::Create(engine->Scene());
        camera = root->UICamera();
        TapEffectRoot& made = camera->Object().AddComponent<TapEffectRoot>();
        engine->RunFrame();
        return made;
    }
    void Tap(Vec2 at) {
        // Press and lift are queued together, so a single frame handles the whole click.
        for (auto type : {platform::InputEventType::TouchDown, platform::InputEventType::TouchUp}) {
            platform::InputEvent e;
            e.type = type;
            e.id = 1;
            e.position = at;
            platform::Input::Instance().Queue(e);
        }
        engine->RunFrame();
    }
    std::vector<SceneObject*> Effects() const {
        std::vector<SceneObject*> found;
        for (SceneObject* child : camera->Object().Children())
            if (child->Name() == "TapEffect" && !child->IsDestroyed()) found.push_back(child);
        return found;
    }

    std::unique_ptr<platform::Engine> engine;
    platform::UIRoot* root = nullptr;
    platform::Camera* camera = nullptr;
};

TEST_F(TapEffectRootTest, EveryClickShowsTheEffectAtTheTouchUnderTheUICameraUntilItHasPlayed) {
    TapEffectRoot& tapRoot = MakeRoot();
    ASSERT_TRUE(tapRoot.HasEffect()) << "the authored template is found";
    int clicks = 0;
    SceneObject& buttonObject = engine->Scene().CreateObject("OKBtn", &camera->Object());
    // With one pixel per unit and y upwards, the button's centre is at pixel (640 - 400, 360 +
    // 200) = (240, 560). It spans 140 to 340 across and 520 to 600 up, well away from the first
    // tap.
    buttonObject.GetTransform().SetLocalPosition({-400, 200, 0});
    buttonObject.AddComponent<platform::UIWidget>().SetSize({200, 80});
    buttonObject.AddComponent<platform::UIButton>().AddOnClick([&] { ++clicks; });
    engine->RunFrame();

    Tap({900, 200});  // on nothing: 260 right of and 160 below the centre, one pixel per unit
    ASSERT_EQ(Effects().size(), 1u);
    SceneObject& first = *Effects()[0];
    const Vec3 at = first.GetTransform().Position();
    EXPECT_NEAR(at.x, 260.0f, 1e-3f);
    EXPECT_NEAR(at.y, -160.0f, 1e-3f);
    // The camera's own conversion must agree with the position worked out by hand above.
    const Vec3 converted = camera->ScreenToWorldPoint({900, 200, 0});
    EXPECT_NEAR(glm::distance(at, converted), 0.0f, 1e-3f);
    EXPECT_EQ(first.GetTransform().Rotation(), platform::Quat(1, 0, 0, 0));
    EXPECT_EQ(first.Parent(), &camera->Object());
    EXPECT_EQ(platform::UIRoot::Of(first), root) << "drawn by the UI";
    ASSERT_NE(first.GetComponent<platform::UISprite>(), nullptr);
    EXPECT_NE(first.GetComponent<platform::UISprite>()->GetTexture(), nullptr) << "the ring picture is found";

    Tap({240, 560});  // on the button: the button and the effect both hear it
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(Effects().size(), 2u);
    // The newer effect comes second among the children; its x is 240 - 640 = -400.
    EXPECT_NEAR(Effects()[1]->GetTransform().Position().x, -400.0f, 1e-3f);

    // It grows and fades, then removes itself within a second.
    const platform::ObjectId firstId = first.Id();
    const float startScale = first.GetTransform().LocalScale().x;
    const float startAlpha = first.GetComponent<platform::UISprite>()->Alpha();
    engine->RunFrame();
    SceneObject* playing = engine->Scene().Find(firstId);
    ASSERT_NE(playing, nullptr);
    EXPECT_GT(playing->GetTransform().LocalScale().x, startScale);
    EXPECT_LT(playing->GetComponent<platform::UISprite>()->Alpha(), startAlpha);
    // 60 frames of 1/60 s make one second, on top of the frame already run above.
    for (int i = 0; i < 60; ++i) engine->RunFrame();
    EXPECT_EQ(engine->Scene().Find(firstId), nullptr);
    // The second effect started one tap later and must be gone by now too.
    EXPECT_TRUE(Effects().empty());
}

TEST_F(TapEffectRootTest, ItSurvivesASceneLoadAndKeepsShowingTaps) {
    MakeRoot();
    // An ordinary object of the old scene, there to show that the load really replaces things.
    engine->Scene().CreateObject("MenuPanel");
    engine->Scene().RegisterScene("War", [](platform::SceneManager& s) { s.CreateObject("Battlefield"); });
    engine->Scene().LoadSceneNow("War");
    EXPECT_EQ(engine->Scene().FindByPath("MenuPanel"), nullptr) << "the scene was replaced";
    // The UI root and its camera outlive the load, so the fixture's camera pointer can still be
    // used below.
    ASSERT_NE(engine->Scene().FindByPath("UIRoot/UICamera"), nullptr);
    EXPECT_NE(camera->Object().GetComponent<TapEffectRoot>(), nullptr);
    engine->RunFrame();
    Tap({640, 360});
    ASSERT_EQ(Effects().size(), 1u);
    // A tap at the screen's centre lands on the origin.
    EXPECT_NEAR(glm::length(Effects()[0]->GetTransform().Position()), 0.0f, 1e-3f);
}

TEST_F(TapEffectRootTest, AMissingTemplateIsReportedOnceAndTapsShowNothing) {
    platform::Resources& resources = platform::Resources::Instance();
    // Resources is shared by the whole process, so both folders are remembered and put back below.
    const auto savedRoot = resources.Root();
    const auto savedContent = resources.ContentRoot();
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto empty = std::filesystem::temp_directory_path() / ("tap-effect-" + std::to_string(getpid()));
    std::filesystem::create_directories(empty);
    resources.SetRoot(empty);
    resources.SetContentRoot(empty);
    // Drops unused assets, so that a template loaded by an earlier test is not served from memory.
    resources.UnloadUnusedAssets();
    platform::EnableLogCategory(platform::LogCategory::Load);

    // Capturing starts before the component exists, so a report counts whether it comes at
    // creation or at a tap.
    testing::internal::CaptureStderr();
    TapEffectRoot& tapRoot = MakeRoot();
    Tap({100, 100});
    Tap({700, 300});
    const std::string log = testing::internal::GetCapturedStderr();

    // Everything shared is restored before the checks, because a failing ASSERT returns at once
    // and would skip it.
    platform::EnableLogCategory(platform::LogCategory::Load, false);
    resources.SetRoot(savedRoot);
    resources.SetContentRoot(savedContent);
    std::filesystem::remove_all(empty);

    EXPECT_FALSE(tapRoot.HasEffect());
    EXPECT_TRUE(Effects().empty());
    const std::string line = "Prefabs/Particles/TapEffect: tap effect template not found";
    const size_t firstAt = log.find(line);
    ASSERT_NE(firstAt, std::string::npos) << log;
    // The search resumes one character past the first hit, so a second report would be found.
    EXPECT_EQ(log.find(line, firstAt + 1), std::string::npos) << "reported once: " << log;
}

TEST_F(TapEffectRootTest, DestroyedItHearsNoMoreClicks) {
    TapEffectRoot& tapRoot = MakeRoot();
    // Only the component is destroyed. The camera's object stays, so Effects can still read its
    // children.
    engine->Scene().Destroy(tapRoot);
    engine->RunFrame();
    Tap({640, 360});
    EXPECT_TRUE(Effects().empty());
}

}  // namespace
}  // namespace presentation
