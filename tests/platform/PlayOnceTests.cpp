// The one-shot world effect: growth in x and y and the fade of its renderers' tint over its
// duration in scaled game time, the removal of its object, a material of its own per instance,
// and the template fields it and the textured, tinted quad refuse.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PlayOnce.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"

namespace platform {
namespace {

// Plays one-shot effects in an engine with the null backend and checks them frame by frame. Make
// splices JSON fields into a small template, a root with the effect over one quad, and
// instantiates it; running frames then changes the scale of the root and the tint on the quad's
// own material until the object is removed. The tests look objects up by id where they may be
// gone, as references into the scene do not outlive them. The material and texture paths must be
// loadable through Resources.
constexpr const char* kMaterial = "Materials/Particles/SP";
constexpr const char* kTexture = "Particles/TapRing";

// Gives each test its own engine. The time scale does not belong to that engine but is set through
// static calls on Time, so it needs resetting separately.
class PlayOnceTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineConfig config;
        config.backend = BackendChoice::Null;
        // Four frames make up the 0.4 s duration that most of the expected values are worked out
        // from.
        config.fixedStep = 0.1f;
        engine = std::make_unique<Engine>(config);
    }
    void TearDown() override {
        // Runs after a failed assertion too, so a test that stops while the clock is halted does
        // not leave it halted for the next one.
        Time::SetTimeScale(1.0f);
        engine.reset();
    }
    // A root holding the effect over a child quad set 0.2 nearer the camera.
    SceneObject& Make(const std::string& effectFields,
                      const std::string& quadFields = R"("tint": [1, 0.9, 0.8, 0.8])") {
        // The field strings go into the JSON as they are, each after a comma. They must hold at
        // least one complete field and end without a comma of their own.
        auto made = ObjectTemplate::FromJsonText(
            R"({"name": "Burst", "components": [{"type": "PlayOnce", )" + effectFields +
                R"(}], "children": [{"name": "Quad", "position": [0, 0, 0.2], "components": [
                   {"type": "MeshRenderer", "mesh": "Quad", "material": ")" +
                kMaterial + R"(", )" + quadFields + "}]}]}",
            "test/Burst");
        // The depth of 57.1 and the child's offset of 0.2 give the 57.3 that the growth test
        // expects. The quaternion takes w first, so this one means no rotation.
        return engine->Scene().Instantiate(*made, nullptr, Vec3(3, 4, 57.1f), Quat(1, 0, 0, 0));
    }
    // Finds the first mesh renderer at or below the root. The reference is for use while that
    // renderer still holds the material.
    static Material& QuadMaterial(SceneObject& root) {
        return *root.GetComponentInChildren<MeshRenderer>()->OwnMaterial();
    }

    std::unique_ptr<Engine> engine;
};

TEST_F(PlayOnceTest, GrowsAndFadesOverItsDurationThenRemovesItsObject) {
    struct Case {
        const char* fields;
        float scales[4];  // at creation, then after 0.1, 0.2, 0.3 s
        float alphas[4];  // of the tint, whose authored alpha is 0.8
    };
    // After 0.1 of 0.4 s a quarter has passed: the scale is 4 + 4 * 0.25 = 5 and the alpha 0.8 *
    // 0.75 = 0.6, since the fade multiplies the authored alpha. With ease-out the scale is 16 * (1
    // - 0.75^2) = 7, and the alpha is 0.8 * 0.5 * 0.75 = 0.3.
    const Case cases[] = {
        {R"("duration": 0.4, "fromScale": 4, "toScale": 8, "fromAlpha": 1, "toAlpha": 0)",
         {4.0f, 5.0f, 6.0f, 7.0f},
         {0.8f, 0.6f, 0.4f, 0.2f}},
        // Ease-out: the scale covers 1 - (1 - t)^2 of its way; the alpha stays linear.
        {R"("duration": 0.4, "fromScale": 0, "toScale": 16, "fromAlpha": 0.5, "toAlpha": 0, "easeOut": true)",
         {0.0f, 7.0f, 12.0f, 15.0f},
         {0.4f, 0.3f, 0.2f, 0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        SceneObject& root = Make(c.fields);
        // The ids are taken while the objects exist, because root refers to a removed object after
        // the last frame.
        const ObjectId id = root.Id();
        const ObjectId quadId = root.Children().at(0)->Id();
        Material& material = QuadMaterial(root);
        // The checks come before RunFrame, so the first pass sees the effect as created. The
        // starting scale and alpha must be in place before any frame has run.
        for (int frame = 0; frame < 4; ++frame) {
            SceneObject* alive = engine->Scene().Find(id);
            ASSERT_NE(alive, nullptr) << frame;
            const Transform& transform = alive->GetTransform();
            EXPECT_NEAR(transform.LocalScale().x, c.scales[frame], 1e-4f) << frame;
            EXPECT_NEAR(transform.LocalScale().y, c.scales[frame], 1e-4f) << frame;
            EXPECT_FLOAT_EQ(transform.LocalScale().z, 1.0f) << "depth offsets of children hold";
            // If z grew along with x and y, a scale of 4 would push the quad to 57.1 + 0.8 = 57.9.
            EXPECT_NEAR(alive->Children().at(0)->GetTransform().Position().z, 57.3f, 1e-4f) << frame;
            const Color tint = material.GetColor(Material::COLOR);
            EXPECT_NEAR(tint.a, c.alphas[frame], 1e-4f) << frame;
            EXPECT_NEAR(tint.g, 0.9f, 1e-6f) << "only the alpha fades";
            engine->RunFrame();
        }
        EXPECT_EQ(engine->Scene().Find(id), nullptr) << "gone at the end of the frame it finished in";
        EXPECT_EQ(engine->Scene().Find(quadId), nullptr) << "with its quad";
    }
}

TEST_F(PlayOnceTest, FollowsTheGamesClockAndHaltsWhileItIsPaused) {
    const ObjectId id = Make(R"("duration": 0.4, "fromScale": 1, "toScale": 5)").Id();
    Time::SetTimeScale(0.0f);
    // Ten frames would be 1 s at normal speed, well past the duration. At a time scale of 0 they
    // add nothing.
    for (int i = 0; i < 10; ++i) engine->RunFrame();
    ASSERT_NE(engine->Scene().Find(id), nullptr) << "a paused battle keeps its effect";
    EXPECT_FLOAT_EQ(engine->Scene().Find(id)->GetTransform().LocalScale().x, 1.0f);
    Time::SetTimeScale(0.5f);
    engine->RunFrame();
    // The frame counts as 0.05 s, an eighth of the duration: 1 + 4 * 0.125 = 1.5.
    EXPECT_NEAR(engine->Scene().Find(id)->GetTransform().LocalScale().x, 1.5f, 1e-4f) << "half speed";
    Time::SetTimeScale(1.0f);
    for (int i = 0; i < 3; ++i) engine->RunFrame();
    ASSERT_NE(engine->Scene().Find(id), nullptr) << "0.35 of 0.4 s played";
    // This frame takes the played time from 0.35 to 0.45 s, past the end, so the object goes.
    engine->RunFrame();
    EXPECT_EQ(engine->Scene().Find(id), nullptr);
}

TEST_F(PlayOnceTest, EveryInstanceFadesAMaterialOfItsOwn) {
    const auto shared = Resources::Instance().LoadMaterial(kMaterial);
    ASSERT_NE(shared, nullptr);
    // Copies the colour before an effect has run, to compare with after both have touched their
    // materials.
    const Color before = shared->GetColor(Material::COLOR);
    SceneObject& first = Make(R"("duration": 0.4, "toAlpha": 0)");
    engine->RunFrame();
    engine->RunFrame();
    // The first effect is half done by now, at 0.8 * 0.5 = 0.4, when the second starts. A shared
    // material would show both at the same alpha.
    SceneObject& second = Make(R"("duration": 0.4, "toAlpha": 0)");
    Material& a = QuadMaterial(first);
    Material& b = QuadMaterial(second);
    EXPECT_NE(&a, &b);
    EXPECT_NE(&a, shared.get());
    EXPECT_NEAR(a.GetColor(Material::COLOR).a, 0.4f, 1e-4f);
    EXPECT_NEAR(b.GetColor(Material::COLOR).a, 0.8f, 1e-4f) << "the later one starts afresh";
    EXPECT_EQ(shared->GetColor(Material::COLOR), before) << "the loaded material is left alone";
    EXPECT_EQ(first.GetComponent<PlayOnce>()->FadedCount(), 1u);
}

TEST_F(PlayOnceTest, TheQuadTakesItsTextureAndTintOnItsOwnMaterial) {
    SceneObject& root = Make(R"("duration": 1)", std::string(R"("texture": ")") + kTexture +
                                                     R"(", "tint": [0.25, 0.5, 0.75, 1], "size": [2, 2])");
    MeshRenderer& renderer = *root.GetComponentInChildren<MeshRenderer>();
    ASSERT_EQ(renderer.Materials().size(), 1u);
    const Material& own = *renderer.Materials()[0];
    // Compares the texture handles themselves, so loading the same path twice has to give the same
    // texture.
    EXPECT_EQ(own.MainTexture(), Resources::Instance().LoadTexture(kTexture));
    EXPECT_EQ(own.GetColor(Material::COLOR), (Color{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(Resources::Instance().LoadMaterial(kMaterial)->MainTexture(), nullptr);
    // Asking again must return the material already in use. A fresh copy for each call would
    // separate the caller's changes from what is drawn.
    EXPECT_EQ(renderer.OwnMaterial().get(), &own) << "made once";
    ASSERT_NE(renderer.GetMesh(), nullptr);
    // A quad of size 2 reaches 1 to each side of its centre.
    EXPECT_NEAR(renderer.GetMesh()->GetBounds().max.x, 1.0f, 1e-6f);
}

TEST_F(PlayOnceTest, BadFieldsAreRefused) {
    struct Case {
        std::string effect;
        std::string quad;
    };
    const std::string fine = R"("tint": [1, 1, 1, 1])";
    // Each case has one bad field beside a valid partner, so the error can be traced to that
    // field. The first five spoil the effect, the rest the quad.
    const Case cases[] = {
        {R"("duration": 0)", fine},
        {R"("duration": -1)", fine},
        {R"("duration": "long")", fine},
        {R"("duration": 1, "loop": true)", fine},
        {R"("duration": 1, "easeOut": 1)", fine},
        {R"("duration": 1)", R"("tint": [1, 1, 1])"},
        {R"("duration": 1)", R"("tint": [1, 1, "white", 1])"},
        {R"("duration": 1)", R"("texture": "Particles/NoSuchPicture")"},
        {R"("duration": 1)", R"("texture": 7)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect + " / " + c.quad);
        // Make both parses and instantiates, so the error may come from either step.
        EXPECT_THROW(Make(c.effect, c.quad), std::runtime_error);
    }
    // A tint or texture with no material to put it on.
    auto bare = ObjectTemplate::FromJsonText(
        R"({"components": [{"type": "MeshRenderer", "mesh": "Quad", "tint": [1, 1, 1, 1]}]})", "test/Bare");
    // Parsing stands outside the check and has to succeed. The refusal comes when the object is
    // built.
    EXPECT_THROW(engine->Scene().Instantiate(*bare), std::runtime_error);
}

// The template parses, but the object has no renderer whose tint could fade, which shows when it
// is instantiated.
TEST_F(PlayOnceTest, AnEffectWithNothingToFadeIsRefused) {
    auto empty = ObjectTemplate::FromJsonText(R"({"components": [{"type": "PlayOnce", "duration": 1}]})",
                                              "test/Empty");
    EXPECT_THROW(engine->Scene().Instantiate(*empty), std::runtime_error);
}

}  // namespace
}  // namespace platform
