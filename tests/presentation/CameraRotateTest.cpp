// The model viewer's orbiting camera: the drag turn and its decay, the button and
// clicking-button rules, the look at the pivot and the zoom toggle with its blended field of
// view, driven by pointer events queued into the engine's input.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "presentation/CameraRotate.h"
#include "presentation/PresentationFixtures.h"

namespace presentation {
namespace {

using platform::InputEventType;
using platform::PointerButton;
using platform::Vec3;

// Feeds pointer events to a camera that orbits a pivot and reads the result from its velocity,
// position and field of view. Events wait in the input queue until RunFrame, so a test queues
// first, runs a frame and then looks. A horizontal drag adds to the velocity, the blend shrinks
// it, and what is left turns the camera by that many degrees. The Input instance outlives a test,
// so SetUp and TearDown both reset it. START is the place MakeCamera gives the camera and the zero
// from which Yaw measures.
const Vec3 START{0.0f, 1.0f, -10.0f};

class CameraRotateTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Input::Instance().Reset();
        platform::EngineConfig config;
        config.backend = platform::BackendChoice::Null;
        config.fixedStep = 0.05f;
        engine = std::make_unique<platform::Engine>(config);
        // The velocity fades at 10 per second, and 10 x 0.05 = 0.5. The field of view follows at
        // `smooth`, 5 unless a test changes it, and 5 x 0.05 = 0.25.
        clock.deltaTime = 0.05f;  // velocity keeps half per frame, the view moves a quarter
        MakeCamera();
        // Gives the input a known last position before the first drag, so that a drag's difference
        // is its dx alone.
        Pointer(InputEventType::PointerMove);  // the pointer rests at `pointer` from now on
        engine->RunFrame();
    }
    void TearDown() override {
        engine.reset();
        platform::Input::Instance().Reset();
    }
    // Starts over with fresh velocity, zoom and field of view. The old object goes first, so that
    // a single orbiting camera answers the pointer, and all three pointers are set anew because
    // the old ones would dangle.
    void MakeCamera() {
        if (object != nullptr) engine->Scene().DestroyImmediate(*object);
        object = &engine->Scene().CreateObject("ModelCamera");
        object->GetTransform().SetPosition(START);
        camera = &object->AddComponent<platform::Camera>();
        // CameraRotate refuses an orthographic camera when a frame runs, so the projection has to
        // be set before that.
        camera->SetProjection(platform::ProjectionType::Perspective);
        camera->SetFieldOfView(40.0f);
        rotate = &object->AddComponent<CameraRotate>();
    }
    void Pointer(InputEventType type, PointerButton button = PointerButton::Left) {
        platform::InputEvent e;
        e.type = type;
        e.button = button;
        e.position = pointer;
        platform::Input::Instance().Queue(e);
    }
    // dx is added to the last position, so drags accumulate over a test while the input sees a
    // difference of dx.
    void Drag(float dx) {
        pointer.x += dx;
        Pointer(InputEventType::PointerMove);
    }
    // The signed angle in the xz plane from START to the position, taken from their cross and dot
    // products: a camera at (-10, 1, 0) gives atan2(100, 0) = 90. It wraps at 180 degrees, so a
    // turn measured here has to stay below half a circle.
    float Yaw() const {  // degrees the camera has orbited about the up axis
        const Vec3 p = object->GetTransform().Position();
        return glm::degrees(std::atan2(START.z * p.x - START.x * p.z, START.x * p.x + START.z * p.z));
    }

    fixtures::ManualClock clock;
    std::unique_ptr<platform::Engine> engine;
    platform::SceneObject* object = nullptr;
    platform::Camera* camera = nullptr;
    CameraRotate* rotate = nullptr;
    platform::Vec2 pointer{640.0f, 360.0f};
};

TEST_F(CameraRotateTest, ADragWithAButtonHeldAddsItsPowerOfOneAndAHalfThenTheTurnDecays) {
    struct Case {
        const char* what;
        bool left, right, middle, clicking;
        float dx;
        float velocity;  // after the drag's frame: (|dx|^1.5 sign dx) halved by the blend
    };
    // 4^1.5 = 8 is halved to 4; 9^1.5 = 27 gets its sign back and ends at -13.5. Two held buttons
    // count once: a dx of 1 gives 0.5, not 1.
    const Case cases[] = {
        {"right button", false, true, false, false, 4.0f, 4.0f},
        {"left button, leftwards", true, false, false, false, -9.0f, -13.5f},
        {"both buttons", true, true, false, false, 1.0f, 0.5f},
        {"no button", false, false, false, false, 4.0f, 0.0f},
        {"middle button only", false, false, true, false, 4.0f, 0.0f},
        {"over a screen button", false, true, false, true, 4.0f, 0.0f},
        {"held still", true, false, false, false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeCamera();
        rotate->clickingButton = c.clicking;
        // The presses get a frame of their own before the drag, which shows that a press alone
        // adds no velocity.
        if (c.left) Pointer(InputEventType::PointerDown, PointerButton::Left);
        if (c.right) Pointer(InputEventType::PointerDown, PointerButton::Right);
        if (c.middle) Pointer(InputEventType::PointerDown, PointerButton::Middle);
        engine->RunFrame();
        // The right button went down in that frame: take the zoom back out of the picture.
        ASSERT_NEAR(rotate->RotationVelocity().x, 0.0f, 1e-6f);
        Drag(c.dx);
        engine->RunFrame();
        EXPECT_NEAR(rotate->RotationVelocity().x, c.velocity, 1e-4f);
        EXPECT_EQ(rotate->RotationVelocity().y, 0.0f);
        // The camera is new in this case, so its whole yaw is the turn of this one frame.
        EXPECT_NEAR(Yaw(), c.velocity, 1e-3f) << "the frame turns by the blended velocity";
        EXPECT_NEAR(glm::length(object->GetTransform().Position()), glm::length(START), 1e-4f)
            << "an orbit about the origin";
        EXPECT_NEAR(object->GetTransform().Position().y, START.y, 1e-5f) << "about the up axis";
        // Held buttons live in the shared input and not in the camera, so a new camera would not
        // release them. The frame below takes the releases in before the next case presses again.
        for (PointerButton b : {PointerButton::Left, PointerButton::Right, PointerButton::Middle})
            Pointer(InputEventType::PointerUp, b);
        engine->RunFrame();
    }
}

TEST_F(CameraRotateTest, TheTurnHalvesEachFrameAndALongFrameStopsItInsteadOfReversingIt) {
    // Press and drag arrive in the same frame here, and the drag still counts: 16^1.5 = 64.
    Pointer(InputEventType::PointerDown, PointerButton::Left);
    Drag(16.0f);  // 64 degrees of velocity, 32 after the blend
    engine->RunFrame();
    Pointer(InputEventType::PointerUp);
    float yaw = Yaw();
    EXPECT_NEAR(rotate->RotationVelocity().x, 32.0f, 1e-3f);
    for (float expected : {16.0f, 8.0f, 4.0f}) {
        engine->RunFrame();
        EXPECT_NEAR(rotate->RotationVelocity().x, expected, 1e-3f);
        EXPECT_NEAR(Yaw() - yaw, expected, 1e-2f);
        yaw = Yaw();
    }
    // The factor is 10 x 0.25 = 2.5, and 4 x (1 - 2.5) = -6. Held to 1, it takes away the whole
    // velocity, so the camera does not turn in this frame either.
    clock.deltaTime = 0.25f;  // a blend factor of 2.5 would swing the turn to -6
    engine->RunFrame();
    EXPECT_EQ(rotate->RotationVelocity().x, 0.0f);
    EXPECT_NEAR(Yaw(), yaw, 1e-4f);
}

TEST_F(CameraRotateTest, TheCameraKeepsLookingAtThePivot) {
    // The pivot lies one unit above START's height and ten away, so the camera has to look up by
    // about 5.7 degrees, little enough for the up check below.
    rotate->pivot = {0.0f, 2.0f, 0.0f};
    Pointer(InputEventType::PointerDown, PointerButton::Left);
    for (int i = 0; i < 6; ++i) {
        Drag(5.0f);
        engine->RunFrame();
        const platform::Transform& t = object->GetTransform();
        const Vec3 towardsPivot = glm::normalize(rotate->pivot - t.Position());
        // A dot product of 0.9999 allows an error of about 0.8 degrees.
        EXPECT_GT(glm::dot(t.Forward(), towardsPivot), 0.9999f) << i;
        EXPECT_GT(t.Up().y, 0.9f) << "no roll";
    }
    EXPECT_GT(Yaw(), 20.0f);
}

TEST_F(CameraRotateTest, TheSecondaryButtonTogglesTheZoomAndTheFieldOfViewFollowsByFrameTimeTimesSmooth) {
    Pointer(InputEventType::PointerDown, PointerButton::Right);
    engine->RunFrame();
    EXPECT_TRUE(rotate->IsZoomed());
    EXPECT_NEAR(camera->FieldOfView(), 35.5f, 1e-4f);  // 40 + (22 - 40) x 0.05 x 5
    engine->RunFrame();
    EXPECT_TRUE(rotate->IsZoomed()) << "holding the button is not another press";
    // 35.5 + (22 - 35.5) x 0.25: a frame closes a quarter of the distance that is left, not of the
    // first one.
    EXPECT_NEAR(camera->FieldOfView(), 32.125f, 1e-4f);
    Pointer(InputEventType::PointerDown, PointerButton::Left);
    engine->RunFrame();
    EXPECT_TRUE(rotate->IsZoomed()) << "the primary button does not zoom";
    // The toggle answers a new press, so the release has to pass through a frame before the button
    // goes down again.
    Pointer(InputEventType::PointerUp, PointerButton::Right);
    engine->RunFrame();
    Pointer(InputEventType::PointerDown, PointerButton::Right);
    engine->RunFrame();
    EXPECT_FALSE(rotate->IsZoomed());
    // Read after the frame that toggled back, so the next frame alone shows the new factor of 0.05
    // x 2 = 0.1.
    const float before = camera->FieldOfView();
    rotate->smooth = 2.0f;
    engine->RunFrame();
    EXPECT_NEAR(camera->FieldOfView(), before + (40.0f - before) * 0.1f, 1e-4f);
    // The gap to 40 shrinks by a tenth per frame, and 0.9^200 is about 7e-10, far inside the
    // tolerance.
    for (int i = 0; i < 200; ++i) engine->RunFrame();
    EXPECT_NEAR(camera->FieldOfView(), 40.0f, 1e-3f);
}

TEST_F(CameraRotateTest, AnOrthographicCameraIsRefused) {
    platform::SceneObject& flat = engine->Scene().CreateObject("Flat");
    // The projection stays at its default, which is orthographic. Adding the components goes
    // through; the refusal comes with the next frame, as an exception that leaves RunFrame.
    flat.AddComponent<platform::Camera>();
    flat.AddComponent<CameraRotate>();
    EXPECT_THROW(engine->RunFrame(), std::logic_error);
}

}  // namespace
}  // namespace presentation
