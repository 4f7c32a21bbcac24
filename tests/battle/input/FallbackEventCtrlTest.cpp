// What no widget takes, as the battle hears it: input events go through the engine's input and
// the UI toolkit (null backend, a 1280 x 1000 screen) to the fallback receiver, and from there to
// the gesture stacks of a controller of the test's own.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/WarScene.h"
#include "battle/input/FallbackEventCtrl.h"
#include "battle/input/InputController.h"
#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UIComponents.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRoot.h"

namespace battle {
namespace {

using platform::InputEvent;
using platform::InputEventType;
using platform::Vec2;
using platform::Vec3;

// Everything the controller's three stacks were handed.
struct Gestures {
    std::vector<Vec3> clicks, drags;
    std::vector<float> zooms;
    // The comma operator stores the value and then yields true, so each of these handlers reports
    // its gesture as consumed.
    bool Click(Vec3 p) { return clicks.push_back(p), true; }
    bool Drag(Vec3 p) { return drags.push_back(p), true; }
    bool Zoom(float d) { return zooms.push_back(d), true; }
    // Assigns a fresh value to the same object, so the handlers registered with its address in
    // SetUp stay valid.
    void Clear() { *this = Gestures(); }
};

class FallbackEventCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The input and the event system are process-wide singletons, so leftovers of an earlier
        // test must go before the engine is built.
        platform::Input::Instance().Reset();
        platform::UIEventSystem::Instance().Reset();
        platform::RegisterUIComponents();
        platform::EngineConfig config;
        config.backend = platform::BackendChoice::Null;
        config.screenWidth = 1280;
        config.screenHeight = 1000;
        config.fixedStep = 1.0f / 60.0f;
        engine = std::make_unique<platform::Engine>(config);
        platform::UIRoot::Create(engine->Scene());
        ctrl = &engine->Scene().CreateObject("Battlefield").AddComponent<FallbackEventCtrl>();
        ctrl->SetInputController(&input);
        // Together with the 1000-pixel height this sets the scale of the expected zooms: a pinch
        // that opens by 100 pixels gives -24 x 100 / 1000 = -2.4. Changing either number breaks
        // them.
        WarScene::MAX_DIFF_CAM_ORTH_SIZE = 24.0f;
        input.RegisterClickHandler(InputHandler(&seen, &Gestures::Click));
        input.RegisterDragHandler(InputHandler(&seen, &Gestures::Drag));
        input.RegisterZoomHandler(ZoomHandler(&seen, &Gestures::Zoom));
        ASSERT_EQ(platform::Screen::Height(), 1000);
        engine->RunFrame();
    }
    void TearDown() override {
        // The scene is destroyed before the singletons are reset, so anything it does to them on
        // its way out is cleared too. `ctrl` dangles from here on.
        engine.reset();
        platform::UIEventSystem::Instance().Reset();
        platform::Input::Instance().Reset();
    }

    // Only queues the event. Handlers hear of it during the next Frame(), and events queued
    // between two calls of Frame() share that frame.
    void Touch(InputEventType type, int64_t finger, Vec2 position) {
        InputEvent e;
        e.type = type;
        e.id = finger;
        e.position = position;
        platform::Input::Instance().Queue(e);
    }
    void Down(int64_t finger, Vec2 at) { Touch(InputEventType::TouchDown, finger, at); }
    void Move(int64_t finger, Vec2 to) { Touch(InputEventType::TouchMove, finger, to); }
    void Up(int64_t finger, Vec2 at) { Touch(InputEventType::TouchUp, finger, at); }
    void Wheel(float notches) {
        InputEvent e;
        e.type = InputEventType::Wheel;
        e.wheel = notches;
        platform::Input::Instance().Queue(e);
    }
    void Frame() { engine->RunFrame(); }

    std::unique_ptr<platform::Engine> engine;
    // Owned by the engine's scene, not by the fixture.
    FallbackEventCtrl* ctrl = nullptr;
    InputController input;
    Gestures seen;
};

TEST_F(FallbackEventCtrlTest, ATapIsAClickAtItsPositionAndOneFingerDragsMoveByTheirDelta) {
    // Down and up arrive within a single frame, and that still has to count as a tap.
    Down(1, {300, 400});
    Up(1, {300, 400});
    Frame();
    EXPECT_EQ(seen.clicks, std::vector<Vec3>{Vec3(300, 400, 0)});

    seen.Clear();
    Down(1, {100, 100});
    Frame();
    Move(1, {130, 90});
    Frame();
    Move(1, {140, 90});
    Frame();
    Up(1, {140, 90});
    Frame();
    // Deltas run from frame to frame, not from where the finger landed: 130 - 100 = 30, then 140 -
    // 130 = 10. Neither the landing nor the lifting frame adds an entry.
    EXPECT_EQ(seen.drags, (std::vector<Vec3>{Vec3(30, -10, 0), Vec3(10, 0, 0)}));
    EXPECT_TRUE(seen.clicks.empty()) << "a drag ends without a tap";
    EXPECT_TRUE(seen.zooms.empty());
}

TEST_F(FallbackEventCtrlTest, TwoFingersZoomOncePerFrameByHowFarTheyMovedOverTheScreenHeight) {
    struct Case {
        const char* what;
        Vec2 firstFrom, firstTo, secondFrom, secondTo;
        float zoom;
    };
    // The distance between the fingers is what counts. In the last case it grows from 100 to 620 -
    // 440 = 180, so the zoom is -24 x 80 / 1000 = -1.92.
    const std::vector<Case> cases = {
        // 24 x 200 / 1000, negative: spreading zooms in.
        {"spread 100 each", {500, 500}, {400, 500}, {700, 500}, {800, 500}, -4.8f},
        {"closed 50 each", {400, 500}, {450, 500}, {800, 500}, {750, 500}, 2.4f},
        {"second finger alone moves away", {600, 300}, {600, 300}, {600, 600}, {600, 700}, -2.4f},
        {"uneven, vertical", {500, 500}, {500, 440}, {500, 600}, {500, 620}, -1.92f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Down(1, c.firstFrom);
        Down(2, c.secondFrom);
        // Both fingers need a frame on the screen first, so that the moves below have previous
        // positions to be measured from.
        Frame();
        seen.Clear();
        Move(1, c.firstTo);
        Move(2, c.secondTo);
        // Both moves are queued before this one frame, which is why a single zoom is expected and
        // not one per finger.
        Frame();
        ASSERT_EQ(seen.zooms.size(), 1u);
        EXPECT_NEAR(seen.zooms[0], c.zoom, 1e-4f);
        EXPECT_TRUE(seen.drags.empty()) << "two fingers never pan";
        // Lifting both fingers lets the next case put ids 1 and 2 down afresh.
        Up(1, c.firstTo);
        Up(2, c.secondTo);
        Frame();
    }
}

TEST_F(FallbackEventCtrlTest, AFingerThatJustWentDownAndThreeFingersGiveNothing) {
    Down(1, {500, 500});
    Frame();
    // The second finger lands and slides in one frame: no previous position yet.
    Down(2, {700, 500});
    Move(2, {800, 500});
    Frame();
    EXPECT_TRUE(seen.zooms.empty());
    EXPECT_TRUE(seen.drags.empty());
    // From the next frame on it pinches: 300 apart, then 400.
    Move(2, {900, 500});
    Frame();
    ASSERT_EQ(seen.zooms.size(), 1u);
    EXPECT_NEAR(seen.zooms[0], -2.4f, 1e-4f);

    seen.Clear();
    Down(3, {200, 200});
    // The third finger gets a frame to settle, so the silence below comes from the number of
    // fingers and not from a missing previous position.
    Frame();
    Move(1, {400, 400});
    Move(2, {1000, 600});
    Move(3, {100, 100});
    Frame();
    EXPECT_TRUE(seen.zooms.empty());
    EXPECT_TRUE(seen.drags.empty());
    EXPECT_TRUE(seen.clicks.empty());
}

TEST_F(FallbackEventCtrlTest, TheWheelZoomsByMinusTwentyFourTimesItsScroll) {
    Wheel(1);  // a scroll of +0.1
    Frame();
    // Two notches the other way are a scroll of -0.2, and -24 x -0.2 = 4.8.
    Wheel(-2);
    Frame();
    ASSERT_EQ(seen.zooms.size(), 2u);
    EXPECT_NEAR(seen.zooms[0], -2.4f, 1e-4f);
    EXPECT_NEAR(seen.zooms[1], 4.8f, 1e-4f);
}

TEST_F(FallbackEventCtrlTest, ItIsTheToolkitsFallbackReceiverWhileEnabled) {
    auto& events = platform::UIEventSystem::Instance();
    EXPECT_EQ(events.FallbackReceiver(), ctrl);
    // Disabling gives up the receiver's place at once; the next check runs without a frame in
    // between.
    ctrl->SetEnabled(false);
    EXPECT_EQ(events.FallbackReceiver(), nullptr);
    // The same tap gives a click in the first test, so an empty list here is down to the disabled
    // controller.
    Down(1, {300, 400});
    Up(1, {300, 400});
    Frame();
    EXPECT_TRUE(seen.clicks.empty());
    ctrl->SetEnabled(true);
    EXPECT_EQ(events.FallbackReceiver(), ctrl);
}

}  // namespace
}  // namespace battle
