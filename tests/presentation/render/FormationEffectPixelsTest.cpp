// A formation-change effect drawn by the GLES device on the EGL offscreen backend: its badge
// shows the shape's troops the right way round, bright over a unit behind it, with only a faint
// disc between the dots, and it fades as it plays.
#include <gtest/gtest.h>

#include <memory>

#include "battle/WarUtils.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "presentation/WarParticleManager.h"
#include "presentation/render/OffscreenBattleView.h"

namespace presentation {
namespace {

using platform::Color32;

constexpr int W = 320, H = 180;
constexpr float kPixelsPerUnit = 30.0f;  // orthographic size 3
// The badge's 7 x 7 grid spacing as a share of its width (the effect-texture script's).
constexpr float kPitch = 0.086f;

class FormationEffectPixels : public ::testing::Test {
protected:
    void SetUp() override {
        engine = rendertest::MakeOffscreenEngine(W, H, 1.0f / 60.0f);
        ASSERT_EQ(engine->Kind(), platform::BackendKind::Headless) << "no EGL offscreen context";
        auto& camera = rendertest::AddBattleCamera(*engine, {0, 0, 0, 1});
        camera.SetOrthographicSize(3.0f);
        // A red unit-sized block behind the effect, at the units' depth, over the left of the view.
        auto& unit = engine->Scene().CreateObject("Unit").AddComponent<platform::MeshRenderer>();
        auto mesh = std::make_shared<platform::Mesh>();
        const Color32 white{255, 255, 255, 255};
        mesh->AddQuad({{-5, -3, 57.7f}, {0, 0}, white}, {{2.5f, 3, 57.7f}, {1, 1}, white},
                      {{2.5f, -3, 57.7f}, {1, 0}, white}, {{-5, 3, 57.7f}, {0, 1}, white});
        unit.SetMesh(mesh);
        auto red = std::make_shared<platform::Material>(platform::Shader::UNLIT_TEXTURE);
        red->SetColor(platform::Material::COLOR, {1, 0, 0, 1});
        unit.SetMaterial(red);
        particles = std::make_unique<WarParticleManager>();
        particles->LoadFormParticleTemplates();
        particles->ApplyWarDatas(true);
    }
    void TearDown() override {
        particles.reset();
        engine.reset();
    }
    platform::Image Frame() {
        engine->RunFrame();
        return engine->GetRenderer().ReadScreen();
    }
    static Color32 At(const platform::Image& image, float x, float y) {
        return image.At(static_cast<int>(W / 2 + x * kPixelsPerUnit),
                        static_cast<int>(H / 2 + y * kPixelsPerUnit));
    }
    // The pixel of grid slot (row, col) of a badge `size` wide centred on the origin: row 0 is
    // the top, column 0 the left, as the shapes are drawn.
    static Color32 Slot(const platform::Image& image, float size, int row, int col) {
        return At(image, (col - 3) * kPitch * size, (3 - row) * kPitch * size);
    }
    static bool Bright(Color32 c) { return c.r > 200 && c.g > 180 && c.b > 140; }
    static bool Faint(Color32 c) { return c.r > 200 && c.g < 90 && c.b < 90; }  // red shows through

    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<WarParticleManager> particles;
};

TEST_F(FormationEffectPixels, TheBadgeDrawsTheShapeTheRightWayRoundOverTheUnitsAndFades) {
    // Effect 6, the left wedge: row 4 is "2222C3.", row 2 "..1113.", so slot (4, 0) holds a troop
    // while its mirror images across either axis, (2, 0) and (4, 6), are empty.
    particles->ShowFormParticle(6, {0, 0, battle::WarUtils::FORM_PARTICLE_POS_Z});
    const float size = engine->Scene().Roots().back()->GetTransform().LocalScale().x;
    ASSERT_GT(size, 3.5f);
    platform::Image image = Frame();
    const float drawnSize = engine->Scene().Roots().back()->GetTransform().LocalScale().x;
    EXPECT_TRUE(Bright(Slot(image, drawnSize, 4, 0))) << "a troop of the wedge";
    EXPECT_TRUE(Bright(Slot(image, drawnSize, 3, 2)));
    EXPECT_TRUE(Faint(Slot(image, drawnSize, 2, 0))) << "upside down?";
    EXPECT_TRUE(Faint(Slot(image, drawnSize, 4, 6))) << "mirrored?";
    EXPECT_TRUE(Bright(At(image, -0.45f * drawnSize, 0))) << "the ring";
    const Color32 beside = At(image, -0.5f * drawnSize - 0.3f, 0);
    EXPECT_TRUE(beside.r > 250 && beside.g < 5) << "the unit outside the badge is untouched";
    EXPECT_TRUE(Bright(At(image, 0.45f * drawnSize, 0))) << "the ring over black as well";

    // Half-way the dots are dimmer but still stand out; at the end nothing is left.
    for (int i = 0; i < 23; ++i) engine->RunFrame();
    image = Frame();
    const float laterSize = engine->Scene().Roots().back()->GetTransform().LocalScale().x;
    const Color32 dot = Slot(image, laterSize, 4, 0);
    EXPECT_GT(laterSize, drawnSize + 1.0f);
    EXPECT_TRUE(dot.g > 90 && dot.g < 200) << int(dot.g);
    for (int i = 0; i < 40; ++i) engine->RunFrame();
    image = Frame();
    const Color32 gone = Slot(image, laterSize, 4, 0);
    EXPECT_TRUE(gone.r > 250 && gone.g < 5 && gone.b < 5) << "only the unit remains";
}

}  // namespace
}  // namespace presentation
