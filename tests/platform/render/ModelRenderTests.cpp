// Models drawn by the GLES device on EGL: lit by the scene's light and ambient term, hidden by
// depth whatever the draw order, and the side-colour slot taking each instance's colour.
#include <gtest/gtest.h>

#include <memory>

#include "platform/model/Model.h"
#include "platform/model/ModelData.h"
#include "platform/model/ModelTemplate.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"

namespace platform {
namespace {

constexpr int W = 200, H = 100;  // orthographic size 5: 10 pixels per world unit

// An axis-aligned box: four vertices and an outward normal per face.
void AddBox(ModelPrimitive& p, Vec3 centre, Vec3 size) {
    const Vec3 h = size * 0.5f;
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float sign : {-1.0f, 1.0f}) {
            const Vec3 n = axes[a] * sign;
            const Vec3 u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
            const auto base = static_cast<uint32_t>(p.positions.size());
            for (Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
                p.positions.push_back(centre + (n + u * c.x + v * c.y) * h);
                p.normals.push_back(n);
            }
            for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) p.indices.push_back(base + i);
        }
}

// A wide grey slab at depth 10 and, nearer (depth 8), a small box in the side-colour slot.
std::shared_ptr<const ModelData> SlabAndMark() {
    auto m = std::make_shared<ModelData>();
    m->materials = {{"Stone", {0.5f, 0.5f, 0.5f, 1.0f}},
                    {std::string(ModelMaterial::SIDE_COLOR_SLOT), {1, 1, 1, 1}}};
    ModelPrimitive slab, mark;
    slab.material = 0;
    mark.material = 1;
    AddBox(slab, {0, 0, 10}, {6, 4, 1});
    AddBox(mark, {1, 0, 8}, {2, 2, 1});
    m->meshes.push_back({"Parts", {slab, mark}});
    m->nodes.push_back({"Parts", -1});
    m->nodes[0].mesh = 0;
    return m;
}

class ModelRender : public ::testing::Test {
protected:
    void SetUp() override {
        EngineConfig config;
        config.backend = BackendChoice::Headless;
        config.screenWidth = W;
        config.screenHeight = H;
        config.fixedStep = 1.0f / 60.0f;
        engine = std::make_unique<Engine>(config);
        ASSERT_EQ(engine->Kind(), BackendKind::Headless)
            << "no EGL offscreen context: render tests need Mesa EGL";
        Camera& camera = engine->Scene().CreateObject("Camera").AddComponent<Camera>();
        camera.SetBackgroundColor({0, 0, 0, 0});
        light = &engine->Scene().CreateObject("Light").AddComponent<Light>();
        light->SetColor({0.5f, 0.5f, 0.5f, 1.0f});
        light->SetAmbient({0.25f, 0.25f, 0.25f, 1.0f});
        modelTemplate = ModelTemplate::Make(SlabAndMark(), "slab.glb", "Slab");
    }
    Color32 At(float x, float y) {
        engine->RunFrame();
        return engine->GetRenderer().ReadScreen().At(static_cast<int>(W / 2 + x * 10),
                                                     static_cast<int>(H / 2 + y * 10));
    }

    std::unique_ptr<Engine> engine;
    Light* light = nullptr;
    std::shared_ptr<const ObjectTemplate> modelTemplate;
};

::testing::AssertionResult Near(Color32 a, Color32 b, int tolerance = 2) {
    auto off = [&](int x, int y) { return std::abs(x - y) > tolerance; };
    if (!off(a.r, b.r) && !off(a.g, b.g) && !off(a.b, b.b) && !off(a.a, b.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << ", " << int(a.a) << ") is not ("
           << int(b.r) << ", " << int(b.g) << ", " << int(b.b) << ", " << int(b.a) << ")";
}

TEST_F(ModelRender, FacesAreLitByTheLightAndTheAmbientTermAndTheNearerPartHidesTheFarther) {
    SceneObject& slab = engine->Scene().Instantiate(*modelTemplate);
    slab.GetComponent<Model>()->SetSideColor({0.0f, 0.0f, 1.0f, 1.0f});
    // The light travels along +z into the faces that look at the camera: 0.5 x (0.25 + 0.5).
    EXPECT_TRUE(Near(At(-2, 0), {96, 96, 96, 255}));
    EXPECT_TRUE(Near(At(1, 0), {0, 0, 191, 255}));  // the mark in front, in the side colour
    EXPECT_TRUE(Near(At(0, 1.9f), {96, 96, 96, 255}));
    EXPECT_TRUE(Near(At(4, 0), {0, 0, 0, 0}));  // outside: the transparent clear
    // Turned away, the light leaves the ambient term alone.
    light->GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
    EXPECT_TRUE(Near(At(-2, 0), {32, 32, 32, 255}));
}

TEST_F(ModelRender, EachInstanceTakesItsOwnSideColour) {
    SceneObject& red = engine->Scene().Instantiate(*modelTemplate);
    SceneObject& green = engine->Scene().Instantiate(*modelTemplate);
    red.GetTransform().SetPosition({-5.0f, 0.0f, 0.0f});
    green.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    red.GetComponent<Model>()->SetSideColor({1, 0, 0, 1});
    green.GetComponent<Model>()->SetSideColor({0, 1, 0, 1});
    EXPECT_TRUE(Near(At(-4, 0), {191, 0, 0, 255}));
    EXPECT_TRUE(Near(At(6, 0), {0, 191, 0, 255}));
}

}  // namespace
}  // namespace platform
