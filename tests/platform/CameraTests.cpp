/*
 * Pins down how the camera converts between screen pixels and world points, in orthographic and
 * perspective projection. The fixture sets a 1280 by 720 screen and puts a camera into its own
 * scene; the tests then change projection, pose, viewport or target. The expected values share one
 * convention: pixels count from the bottom left, z is the distance in front of the camera, and an
 * unrotated camera looks along world +z.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/Camera.h"
#include "platform/render/RenderTarget.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/SceneManager.h"

namespace platform {
namespace {

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    // The screen size is static state, so it is set again for each test.
    CameraTest() {
        Screen::SetSize(1280, 720);
        camera = &scene.CreateObject("Camera").AddComponent<Camera>();
    }
    SceneManager scene;
    Camera* camera;
};

TEST_F(CameraTest, OrthographicScreenPointsAtTheBattleDepth) {
    camera->SetOrthographicSize(24.0f);  // 24 world units from the centre to the top edge
    camera->GetTransform().SetPosition({5, 3, 0});
    struct Case {
        Vec3 screen;
        Vec3 world;
    };
    // The aspect 1280 / 720 widens the half height of 24 to about 42.67 units, and one pixel is 48
    // / 720 = 0.067 units both ways.
    const float halfWidth = 24.0f * 1280.0f / 720.0f;
    const Case cases[] = {
        {{640, 360, 60}, {5, 3, 60}},
        {{0, 0, 57.7f}, {5 - halfWidth, 3 - 24, 57.7f}},
        {{1280, 720, 10}, {5 + halfWidth, 3 + 24, 10}},
        {{960, 360, 60}, {5 + halfWidth / 2, 3, 60}},
    };
    for (const Case& c : cases) {
        ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen, 1e-2f);
    }
}

TEST_F(CameraTest, TurningAboutTheViewAxisTurnsTheScreen) {
    // The view is 20 units tall over 720 pixels, so the 72 pixels right of the centre used below
    // come to 2 units.
    camera->SetOrthographicSize(10.0f);
    camera->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
    // The screen's right now points along world +y.
    ExpectNear(camera->ScreenToWorldPoint({640 + 72, 360, 60}), {0, 72.0f * 20.0f / 720.0f, 60});
}

TEST_F(CameraTest, PerspectivePointsRoundTripAndTheCentreLooksStraightAhead) {
    camera->SetOrthographic(false);
    camera->SetFieldOfView(40.0f);
    camera->GetTransform().SetPosition({0, 1, -10});
    ExpectNear(camera->ScreenToWorldPoint({640, 360, 10}), {0, 1, 0});
    for (Vec3 world : {Vec3(1, 2, 3), Vec3(-2, 0.5f, 0), Vec3(0.3f, 1.7f, 25)}) {
        Vec3 screen = camera->WorldToScreenPoint(world);
        // The camera stands at z = -10, so the depths are 13, 10 and 35.
        EXPECT_NEAR(screen.z, world.z + 10, 1e-3f);
        ExpectNear(camera->ScreenToWorldPoint(screen), world, 2e-3f);
    }
    // The top edge of the screen is half the field of view up.
    Vec3 top = camera->ScreenToWorldPoint({640, 720, 10});
    EXPECT_NEAR(std::atan2(top.y - 1.0f, 10.0f), glm::radians(20.0f), 1e-4f);
    Ray ray = camera->ScreenPointToRay({640, 360});
    ExpectNear(ray.direction, {0, 0, 1});
}

TEST_F(CameraTest, ViewportsAndRenderTargetsSetThePixelRect) {
    camera->SetViewport({0.5f, 0.25f, 0.5f, 0.5f});
    EXPECT_EQ(camera->PixelRect(), (Rect{640, 180, 640, 360}));
    camera->SetOrthographicSize(1.0f);
    // Pixel (960, 360) is the middle of the viewport, 640 + 320 by 180 + 180, not of the screen,
    // and so lies on the camera's axis.
    ExpectNear(camera->ScreenToWorldPoint({960, 360, 5}), {0, 0, 5});
    camera->SetTargetTexture(std::make_shared<RenderTarget>(200, 100));
    EXPECT_EQ(camera->TargetWidth(), 200);
    // The same fractions now apply to the target's 200 by 100 pixels instead of the screen's.
    EXPECT_EQ(camera->PixelRect(), (Rect{100, 25, 100, 50}));
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
}

}  // namespace
}  // namespace platform
