// Turning a model by dragging on it: the degrees per pixel, the order of the turn and the old
// rotation, the target and its absence, through the UI toolkit's real drag road.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UIWidget.h"
#include "presentation/SpinModel.h"

namespace presentation {
namespace {

using platform::Quat;
using platform::Vec3;

// Queued touch events travel through Input and the UI event system to a SpinModel on a UI widget,
// and the tests compare the rotation that results with one computed here. The fixture builds the
// scene on the Null backend: a square widget in the middle of the screen and, below it, a model in
// a known tilted rotation. Swipe plays one finger's press, move and lift over three frames. The
// input and UI event singletons outlive each test, so the fixture resets them on both sides of the
// engine's life.
Quat Turn(float degrees, Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// Tilted forward and turned, so that turning before and after differ.
const Quat OLD = Turn(30.0f, {0, 1, 0}) * Turn(60.0f, {1, 0, 0});

// A quaternion and its negative describe the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so this tolerance
// accepts a difference of about half a degree.
void ExpectSameRotation(const Quat& actual, const Quat& expected) {
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f);
}

class SpinModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Input::Instance().Reset();
        platform::UIEventSystem::Instance().Reset();
        platform::EngineConfig config;
        config.backend = platform::BackendChoice::Null;
        config.screenWidth = 1280;
        config.screenHeight = 720;  // one pixel per UI unit
        config.fixedStep = 1.0f / 60.0f;
        engine = std::make_unique<platform::Engine>(config);
        root = &platform::UIRoot::Create(engine->Scene());
        picture = &engine->Scene().CreateObject("ModelPicture", &root->UICamera()->Object());
        // Centred on the screen, the picture covers pixels 440 to 840 across and 160 to 560 up.
        picture->AddComponent<platform::UIWidget>().SetSize({400, 400});
        model = &engine->Scene().CreateObject("Model", picture);
        model->GetTransform().SetLocalRotation(OLD);
        // The component sits on the widget, which is what the finger hits, and turns another
        // object through its target.
        spin = &picture->AddComponent<SpinModel>();
        spin->SetTarget(model);
        engine->RunFrame();
    }
    void TearDown() override {
        // The engine goes first, so that anything its scene leaves in the singletons while closing
        // is wiped as well.
        engine.reset();
        platform::UIEventSystem::Instance().Reset();
        platform::Input::Instance().Reset();
    }
    // A finger down at the centre of the screen, moved by `delta` pixels, lifted.
    void Swipe(platform::Vec2 delta, platform::Vec2 from = {640, 360}) {
        Touch(platform::InputEventType::TouchDown, from);
        engine->RunFrame();
        Touch(platform::InputEventType::TouchMove, from + delta);
        engine->RunFrame();
        // The lift repeats the last position, so it adds no movement of its own to the drag.
        Touch(platform::InputEventType::TouchUp, from + delta);
        engine->RunFrame();
    }
    void Touch(platform::InputEventType type, platform::Vec2 at) {
        platform::InputEvent e;
        e.type = type;
        // One id on all three events makes them a single finger.
        e.id = 1;
        e.position = at;
        platform::Input::Instance().Queue(e);
    }

    std::unique_ptr<platform::Engine> engine;
    platform::UIRoot* root = nullptr;
    platform::SceneObject* picture = nullptr;
    platform::SceneObject* model = nullptr;
    SpinModel* spin = nullptr;
};

TEST_F(SpinModelTest, ADragTurnsTheTargetAboutItsParentsZAxisBeforeItsOldRotation) {
    struct Case {
        float speed;
        platform::Vec2 drag;
        float degrees;  // dx x 0.5 x speed
    };
    // The first case is 40 x 0.5 x 1 = 20 degrees, the last 12 x 0.5 x 2.5 = 15.
    const Case cases[] = {
        {1.0f, {40, 0}, 20.0f},
        {1.0f, {-30, 25}, -15.0f},  // the vertical part does not count
        {2.5f, {12, 0}, 15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // Without this the turns of the cases would add up.
        model->GetTransform().SetLocalRotation(OLD);
        spin->speed = c.speed;
        Swipe(c.drag);
        const Quat turn = Turn(c.degrees, {0, 0, 1});
        const Quat turned = model->GetTransform().LocalRotation();
        // In a quaternion product the right factor acts first: the old rotation is applied, then
        // the turn about the parent's z axis.
        ExpectSameRotation(turned, turn * OLD);
        // A dot product under 0.999 means the two orders end more than about 5 degrees apart, so
        // the check above can tell them apart.
        EXPECT_LT(std::abs(glm::dot(turned, OLD * turn)), 0.999f) << "the other order would differ";
        EXPECT_EQ(picture->GetTransform().LocalRotation(), Quat(1, 0, 0, 0)) << "only the target turns";
    }
}

TEST_F(SpinModelTest, AVerticalDragTurnsNothingAndADragElsewhereIsNotOurs) {
    Swipe({0, 80});
    ExpectSameRotation(model->GetTransform().LocalRotation(), OLD);
    Swipe({60, 0}, {100, 100});  // begins outside the picture
    ExpectSameRotation(model->GetTransform().LocalRotation(), OLD);
}

TEST_F(SpinModelTest, WithoutATargetItsOwnObjectTurnsAndAGoneTargetTurnsNothing) {
    spin->SetTarget(nullptr);
    picture->GetTransform().SetLocalRotation(OLD);
    Swipe({20, 0});
    // 20 pixels x 0.5 at speed 1 give 10 degrees.
    ExpectSameRotation(picture->GetTransform().LocalRotation(), Turn(10.0f, {0, 0, 1}) * OLD);

    platform::SceneObject& other = engine->Scene().CreateObject("Other");
    spin->SetTarget(&other);
    engine->Scene().Destroy(other);
    // The frame lets the destruction finish before the next drag.
    engine->RunFrame();
    const Quat before = picture->GetTransform().LocalRotation();
    Swipe({20, 0});
    // A target that was set and then destroyed is not the same as no target: the component must
    // not fall back to turning its own object.
    EXPECT_EQ(picture->GetTransform().LocalRotation(), before);
}

TEST_F(SpinModelTest, ATemplateSetsTheSpeedAndATargetByPath) {
    // The template names its components by these strings, so both types are registered before it
    // is read.
    platform::ComponentTypes::Instance().Register<platform::UIWidget>("UIWidget");
    platform::ComponentTypes::Instance().Register<SpinModel>("SpinModel");
    auto made = platform::ObjectTemplate::FromJsonText(
        R"({"name": "Portrait", "position": [300, 0, 0],
            "components": [{"type": "UIWidget", "size": [200, 200]},
                           {"type": "SpinModel", "speed": 3, "target": "Pivot/Figure"}],
            "children": [{"name": "Pivot", "children": [{"name": "Figure", "euler": [45, 0, 0]}]}]})",
        "test/Portrait");
    platform::SceneObject& portrait = engine->Scene().Instantiate(*made, &root->UICamera()->Object());
    engine->RunFrame();
    platform::SceneObject* figure = portrait.FindChild("Pivot/Figure");
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(portrait.GetComponent<SpinModel>()->TargetObject(), figure);
    const Quat old = figure->GetTransform().LocalRotation();
    // The portrait stands 300 units right of the centre, at pixel 640 + 300 = 940. The drag gives
    // 10 x 0.5 x 3 = 15 degrees.
    Swipe({10, 0}, {940, 360});
    ExpectSameRotation(figure->GetTransform().LocalRotation(), Turn(15.0f, {0, 0, 1}) * old);

    auto broken = platform::ObjectTemplate::FromJsonText(
        R"({"name": "Broken", "components": [{"type": "SpinModel", "target": "Nowhere"}]})", "test/Broken");
    // A path that leads to no child fails at instantiation instead of quietly leaving the target
    // unset.
    EXPECT_THROW(engine->Scene().Instantiate(*broken), std::runtime_error);
}

}  // namespace
}  // namespace presentation
