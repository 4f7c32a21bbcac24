// The battle camera: bounds per zoom, zoom limits, drags and focus, the shake and the start and
// game-over zooms, run through real engine frames on the null backend.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <numbers>

#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/SceneManager.h"
#include "presentation/CameraCtrls.h"
#include "presentation/PresentationFixtures.h"

namespace presentation {
namespace {

// Drives a clamped orthographic camera controller through its public calls and reads back its
// size, boundary and position. SetUp puts the controller on a camera object, resets it to one
// fixed world and runs a first frame, so a test begins at size 24 within a range of 9 to 33.
// Zooms, drags and focusing are checked straight after the call, while the shake and the two long
// zooms advance through Frame, which sets the manual clock and runs the engine. The expected
// numbers rest on the 1280 by 720 screen and on that set-up.
class CameraCtrlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EngineConfig config;
        config.backend = platform::BackendChoice::Null;
        config.fixedStep = 0.1f;
        engine = std::make_unique<platform::Engine>(config);
        // The screen size is set before Reset because the sideways bound depends on the aspect:
        // 43.2 - 16/9 x 24 leaves about 0.53.
        platform::Screen::SetSize(1280, 720);
        auto& object = engine->Scene().CreateObject("BattleCamera");
        object.AddComponent<platform::Camera>();
        ctrl = &object.AddComponent<CameraCtrls>();
        // The battlefield's set-up: (56 x 0.5 + 8) x 1.2 by (35 x 0.5 + 8) x 1.2, sizes 9, 33, 24.
        ctrl->Reset(43.2f, 30.6f, 9.0f, 33.0f, 24.0f);
        engine->RunFrame();  // the controller's first frame
    }
    void TearDown() override { engine.reset(); }
    // The clock is set before the frame runs, so that dt applies to this frame and not to the
    // next. The default equals the fixedStep of SetUp.
    void Frame(float dt = 0.1f) {
        clock.deltaTime = dt;
        engine->RunFrame();
    }
    platform::Vec3 Position() const { return ctrl->GetTransform().Position(); }
    // The tilt is the turn about the z axis, which glm::roll returns in radians.
    float TiltDegrees() const { return glm::degrees(glm::roll(ctrl->GetTransform().Rotation())); }

    fixtures::ManualClock clock;
    std::unique_ptr<platform::Engine> engine;
    // Borrowed: the component sits on an object in the engine's scene and must not be used once
    // TearDown has reset the engine.
    CameraCtrls* ctrl = nullptr;
};

TEST_F(CameraCtrlsTest, BoundsLetTheViewShowNoMoreThanTheWorldAtEveryZoom) {
    const float aspect = 1280.0f / 720.0f;
    struct Case {
        float worldX, worldY, size, maxX, maxY;
    };
    // A bound is the world's half extent less the view's, cut off at zero: 30.6 - 24 = 6.6 up and
    // down, while 20 - 42.67 is negative and gives 0.
    const Case cases[] = {
        {43.2f, 30.6f, 24.0f, 43.2f - aspect * 24.0f, 6.6f},
        {20.0f, 30.6f, 24.0f, 0.0f, 6.6f},  // the world is narrower than the view: no sideways room
        {43.2f, 30.6f, 9.0f, 43.2f - aspect * 9.0f, 21.6f},
        {43.2f, 10.0f, 33.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        ctrl->Reset(c.worldX, c.worldY, 9.0f, 33.0f, c.size);
        EXPECT_FLOAT_EQ(ctrl->OrthographicSize(), c.size);
        // Boundary packs the limits as x = lowest x, y = highest x, z = lowest y, w = highest y.
        EXPECT_NEAR(ctrl->Boundary().y, c.maxX, 1e-4f);
        EXPECT_NEAR(ctrl->Boundary().x, -c.maxX, 1e-4f);
        EXPECT_NEAR(ctrl->Boundary().w, c.maxY, 1e-4f);
        EXPECT_NEAR(ctrl->Boundary().z, -c.maxY, 1e-4f);
        EXPECT_EQ(Position(), platform::Vec3(0, 0, 0));
    }
    // A default size beyond the maximum is cut to it, here 50 to 33.
    ctrl->Reset(43.2f, 30.6f, 9.0f, 33.0f, 50.0f);
    EXPECT_FLOAT_EQ(ctrl->DefaultOrthographicSize(), 33.0f);
}

TEST_F(CameraCtrlsTest, ZoomStopsAtItsLimitsAndReclampsThePosition) {
    ctrl->FocusOnTargetPos({100, -100, 60});
    EXPECT_NEAR(Position().x, 43.2f - 24.0f * 1280.0f / 720.0f, 1e-4f);
    EXPECT_NEAR(Position().y, -6.6f, 1e-4f);
    EXPECT_FLOAT_EQ(Position().z, 0.0f) << "focusing keeps the camera's own depth";
    ctrl->Zoom(-100);
    EXPECT_FLOAT_EQ(ctrl->OrthographicSize(), 9.0f);
    EXPECT_NEAR(Position().y, -6.6f, 1e-4f);  // more room now, the camera stays
    ctrl->FocusOnTargetPos({0, -100, 0});
    EXPECT_NEAR(Position().y, -21.6f, 1e-4f);
    // Going from 9 to 12 shrinks the vertical bound from 21.6 to 30.6 - 12 = 18.6, so the zoom
    // itself has to pull in a camera standing at -21.6.
    ctrl->Zoom(3);
    EXPECT_FLOAT_EQ(ctrl->OrthographicSize(), 12.0f);
    EXPECT_NEAR(Position().y, -18.6f, 1e-4f);
    // At 33 the view exceeds the world on both axes, so both bounds collapse to zero and the
    // camera is forced to the centre.
    ctrl->Zoom(100);
    EXPECT_FLOAT_EQ(ctrl->OrthographicSize(), 33.0f);
    EXPECT_EQ(Position(), platform::Vec3(0, 0, 0));
}

TEST_F(CameraCtrlsTest, ADragMovesTheWorldWithTheFingerAndScreenPointsRoundTrip) {
    ctrl->Zoom(-15);  // size 9: 40 pixels per world unit on a 720-pixel-high screen
    // The finger goes 40 pixels left and 20 up, so the camera goes the opposite way: 1 unit right
    // and 0.5 down.
    ctrl->Move({640, 360, 0}, {600, 380, 0});
    EXPECT_NEAR(Position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(Position().y, -0.5f, 1e-4f);
    // 40 pixels right of the screen's centre is one unit right of the camera at x = 1, hence 2.
    const platform::Vec3 world = ctrl->ScreenToWorldPoint(680, 360);
    EXPECT_NEAR(world.x, 2.0f, 1e-4f);
    EXPECT_NEAR(world.y, -0.5f, 1e-4f);
    const platform::Vec3 screen = ctrl->WorldToScreenPoint({2.0f, -0.5f, 60.0f});
    EXPECT_NEAR(screen.x, 680.0f, 1e-2f);
    EXPECT_NEAR(screen.y, 360.0f, 1e-2f);
    // At 40 pixels per unit a drag asks for 32 units left and 18 down: x passes its limit of 27.2
    // on the first, y its 21.6 on the second.
    for (int i = 0; i < 3; ++i) ctrl->Move({0, 0, 0}, {1280, 720, 0});  // far beyond the bounds
    EXPECT_NEAR(Position().x, -ctrl->Boundary().y, 1e-4f);
    EXPECT_NEAR(Position().y, -ctrl->Boundary().w, 1e-4f);
}

TEST_F(CameraCtrlsTest, AShakeTiltsSixStepsThenResetsAndASecondShakeRestartsFromTheTilt) {
    ctrl->Shake();
    std::vector<int> tilts;
    // From level, the sixth step already ends at 0, so this run cannot tell the reset in the
    // seventh frame from the last step. The second half can.
    for (int i = 0; i < 7; ++i) {
        Frame();
        tilts.push_back(static_cast<int>(std::lround(TiltDegrees())));
    }
    EXPECT_EQ(tilts, (std::vector<int>{-2, 0, -2, 0, -2, 0, 0}));
    EXPECT_FALSE(ctrl->IsShaking());

    ctrl->Shake();
    Frame();  // tilted by -2
    ctrl->Shake();
    tilts.clear();
    // The new shake swings from the -2 it found, to -4 and back. Its sixth step leaves -2, which
    // the reset in the following frame clears to the exact identity.
    for (int i = 0; i < 6; ++i) {
        Frame();
        tilts.push_back(static_cast<int>(std::lround(TiltDegrees())));
    }
    EXPECT_EQ(tilts, (std::vector<int>{-4, -2, -4, -2, -4, -2}));
    Frame();
    EXPECT_EQ(ctrl->GetTransform().Rotation(), platform::Quat(1, 0, 0, 0));
}

TEST_F(CameraCtrlsTest, TheStartZoomRunsFromTheWidestViewToTheDefaultAndIgnoresShakes) {
    // Off centre but inside the bounds of 0.53 and 6.6, so the return to the origin below is the
    // animation's doing.
    ctrl->FocusOnTargetPos({0.3f, 5, 0});
    ctrl->PlayGameStartAnim();
    EXPECT_FLOAT_EQ(ctrl->OrthographicSize(), 33.0f);
    EXPECT_EQ(Position(), platform::Vec3(0, 0, 0));
    ctrl->Shake();
    EXPECT_FALSE(ctrl->IsShaking());
    // Steps of 1/8 s sum exactly, so the frame at 2 s is the last one that interpolates.
    std::vector<float> sizes;
    // A frame uses the time gathered before it, so frame 1 still shows 33. Frame 17 stands at 2 s,
    // where sin(pi / 2) = 1 gives 24, and by frame 18 the animation is over.
    for (int i = 0; i < 18; ++i) {
        Frame(0.125f);
        sizes.push_back(ctrl->OrthographicSize());
    }
    // Frame k applies the size of duration (k - 1) / 8: 33 - 9 sin((k - 1) / 8 x pi / 4).
    for (int k = 1; k <= 17; ++k)
        EXPECT_NEAR(
            sizes[static_cast<size_t>(k - 1)],
            33.0f - 9.0f * std::sin(0.125f * static_cast<float>(k - 1) * std::numbers::pi_v<float> / 4.0f),
            1e-3f)
            << k;
    EXPECT_FLOAT_EQ(sizes[17], 24.0f);
    EXPECT_FALSE(ctrl->IsPlayingGameStartAnim());
}

TEST_F(CameraCtrlsTest, TheGameOverZoomWidensToTheMaximumAndEndsCentred) {
    ctrl->Zoom(-10);
    ctrl->FocusOnTargetPos({30, 10, 0});
    ctrl->PlayGameStartAnim();
    ctrl->PlayGameOverAnim();
    EXPECT_FALSE(ctrl->IsPlayingGameStartAnim()) << "the end zoom stops the start zoom";
    // Zooming in leaves room to widen: the later check that the size has grown cannot hold for a
    // run that begins at 33.
    ctrl->Zoom(-20);
    ctrl->PlayGameOverAnim();
    ctrl->FocusOnTargetPos({30, 20, 0});
    const float start = ctrl->OrthographicSize();
    float lastY = Position().y;
    // The focus aimed above the centre, so a y that does not rise is moving inwards. The 1e-5
    // allows for rounding.
    for (int i = 0; i < 21; ++i) {
        Frame(0.1f);
        EXPECT_LE(Position().y, lastY + 1e-5f) << "the view drifts to the centre as it widens";
        lastY = Position().y;
    }
    // After 21 frames only growth is asked for; the exact end values are checked one frame later,
    // 2.2 s in.
    EXPECT_GT(ctrl->OrthographicSize(), start);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(ctrl->OrthographicSize(), 33.0f);
    EXPECT_EQ(Position(), platform::Vec3(0, 0, 0));
    EXPECT_FALSE(ctrl->IsPlayingGameOverAnim());
    ctrl->PlayGameOverAnim();
    ctrl->PlayGameStartAnim();
    EXPECT_FALSE(ctrl->IsPlayingGameOverAnim()) << "the start zoom stops the end zoom";
}

}  // namespace
}  // namespace presentation
