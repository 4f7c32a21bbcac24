// Frames drawn by the GLES device on the EGL offscreen backend, checked pixel by pixel where it
// matters: what is in front, what blends, what a texture shows, what a render target holds.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/render/Camera.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"

namespace platform {
namespace {

// Size 9 is half the view's height: 18 units over 180 pixels. The width then shows 32 units, x
// from -16 to 16. Changing the size or these constants breaks the factor 10 in At.
constexpr int W = 320, H = 180;  // with an orthographic size of 9: 10 pixels per world unit

// Corners go lower left, upper right, lower right, upper left, with texture v = 0 on the lower
// edge. The texture tests rely on that to find row zero at the bottom.
void AddQuadTo(Mesh& mesh, Vec2 centre, Vec2 size, float z, Color32 color) {
    const float x0 = centre.x - size.x / 2, x1 = centre.x + size.x / 2;
    const float y0 = centre.y - size.y / 2, y1 = centre.y + size.y / 2;
    mesh.AddQuad({{x0, y0, z}, {0, 0}, color}, {{x1, y1, z}, {1, 1}, color}, {{x1, y0, z}, {1, 0}, color},
                 {{x0, y1, z}, {0, 1}, color});
}

::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 2) {
    // The tolerance applies to each channel, alpha too, and absorbs rounding such as 0.5 becoming
    // 127 or 128.
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return ::testing::AssertionFailure()
               << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
               << int(actual.a) << ") is not (" << int(expected.r) << ", " << int(expected.g) << ", "
               << int(expected.b) << ", " << int(expected.a) << ")";
    return ::testing::AssertionSuccess();
}

// Each test gets its own engine and scene with one camera that clears to opaque blue, so an
// uncovered pixel reads (0, 0, 255, 255). Tests add objects through Draw, then call Frame and look
// at pixels with At.
class RenderPixels : public ::testing::Test {
protected:
    void SetUp() override {
        EngineConfig config;
        config.backend = BackendChoice::Headless;
        config.screenWidth = W;
        config.screenHeight = H;
        config.fixedStep = 1.0f / 60.0f;
        engine = std::make_unique<Engine>(config);
        // A fatal failure in SetUp keeps the test body from running, where camera would still be
        // null.
        ASSERT_EQ(engine->Kind(), BackendKind::Headless)
            << "no EGL offscreen context: render tests need Mesa EGL";
        camera = &Scene().CreateObject("BattleCamera").AddComponent<Camera>();
        camera->SetOrthographicSize(9.0f);
        camera->SetBackgroundColor({0, 0, 1, 1});
    }
    void TearDown() override { engine.reset(); }

    SceneManager& Scene() { return engine->Scene(); }
    std::shared_ptr<Material> Colored(std::string_view shader, Color color) {
        auto material = std::make_shared<Material>(shader);
        material->SetColor(Material::COLOR, color);
        return material;
    }
    // The scene owns the renderer; the reference lets a test change its layer or sorting order
    // afterwards.
    MeshRenderer& Draw(const char* name, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<const Material> material) {
        MeshRenderer& renderer = Scene().CreateObject(name).AddComponent<MeshRenderer>();
        renderer.SetMesh(std::move(mesh));
        renderer.SetMaterial(std::move(material));
        return renderer;
    }
    std::shared_ptr<Mesh> OneQuad(Vec2 centre, Vec2 size, float z, Color32 color = {255, 255, 255, 255}) {
        auto mesh = std::make_shared<Mesh>();
        AddQuadTo(*mesh, centre, size, z, color);
        return mesh;
    }
    // The screen pixel at a world point of the battle camera (x, y in world units).
    Color32 At(const Image& image, float x, float y) {
        // World (0, 0) is pixel (160, 90) and y grows upwards with the row: (1.9, 0.9) lands on
        // (179, 99). This holds only for the fixture's camera at its starting position and size 9.
        return image.At(static_cast<int>(W / 2 + x * 10), static_cast<int>(H / 2 + y * 10));
    }
    // Draws a new frame on every call, so changes made between two calls show up in the second
    // image.
    Image Frame() {
        engine->RunFrame();
        return engine->GetRenderer().ReadScreen();
    }

    std::unique_ptr<Engine> engine;
    Camera* camera = nullptr;
};

TEST_F(RenderPixels, ClearColourAndAnOpaqueQuad) {
    Draw("ground", OneQuad({0, 0}, {4, 2}, 60), Colored(Shader::UNLIT_TEXTURE, {1, 0, 0, 1}));
    Image image = Frame();
    ASSERT_EQ(image.width, W);
    EXPECT_TRUE(Near(At(image, 0, 0), {255, 0, 0, 255}));
    // The quad reaches x = 2 and y = 1, pixels 180 and 100: this sample is just inside the corner,
    // and the next one, at pixel 181, just outside the right edge.
    EXPECT_TRUE(Near(At(image, 1.9f, 0.9f), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(image, 2.1f, 0), {0, 0, 255, 255}));
    EXPECT_TRUE(Near(image.At(0, 0), {0, 0, 255, 255}));
    EXPECT_EQ(engine->GetRenderer().LastFrameStats().drawCalls, 1);
}

TEST_F(RenderPixels, SmallerDepthIsDrawnOverLargerWhateverTheOrderOfCreation) {
    // The near quad is made first, so only sorting (or depth) can put it on top.
    Draw("troop", OneQuad({0, 0}, {2, 2}, 57.7f), Colored(Shader::SPRITE, {1, 0, 0, 1}));
    // This quad covers x from 0 to 2 and the troop -1 to 1, so they overlap between 0 and 1.
    Draw("dead", OneQuad({1, 0}, {2, 2}, 59.0f), Colored(Shader::SPRITE, {0, 1, 0, 1}));
    Image image = Frame();
    EXPECT_TRUE(Near(At(image, 0.5f, 0), {255, 0, 0, 255}));  // overlap: the troop
    EXPECT_TRUE(Near(At(image, 1.5f, 0), {0, 255, 0, 255}));
}

TEST_F(RenderPixels, InterleavedDepthsOfTwoMeshesMeetInTheDepthBuffer) {
    // Mesh A holds quads at 57 and 59, mesh B one at 58 between them.
    auto a = std::make_shared<Mesh>();
    // Drawing either mesh wholly over the other would get one of the two overlaps wrong, so only a
    // depth test per pixel passes both checks.
    AddQuadTo(*a, {-1, 0}, {2, 2}, 57.0f, {255, 0, 0, 255});
    AddQuadTo(*a, {1, 0}, {2, 2}, 59.0f, {255, 0, 0, 255});
    auto b = OneQuad({0, 0}, {4, 1}, 58.0f, {0, 255, 0, 255});
    Draw("a", a, Colored(Shader::SPRITE, {1, 1, 1, 1}));
    Draw("b", b, Colored(Shader::SPRITE, {1, 1, 1, 1}));
    Image image = Frame();
    EXPECT_TRUE(Near(At(image, -0.5f, 0), {255, 0, 0, 255}));  // A at 57 hides B
    EXPECT_TRUE(Near(At(image, 0.5f, 0), {0, 255, 0, 255}));   // B hides A at 59
}

TEST_F(RenderPixels, ASortedMeshBlendsItsQuadsFarToNear) {
    // Two half-transparent quads of one mesh, written near first: drawn in mesh order the far one
    // would land on top.
    auto mesh = std::make_shared<Mesh>();
    AddQuadTo(*mesh, {0, 0}, {2, 2}, 57.5f, {255, 0, 0, 128});
    AddQuadTo(*mesh, {0, 0}, {2, 2}, 58.5f, {0, 255, 0, 128});
    // With alpha 128, far to near leaves green at 128, then halves it to 64 under red 128. Mesh
    // order would swap these and give red 64, green 128.
    mesh->SetSortQuadsByDepth(true);
    Draw("layer", mesh, Colored(Shader::SPRITE, {1, 1, 1, 1}));
    camera->SetBackgroundColor({0, 0, 0, 1});
    Image image = Frame();
    // Green over black, then red over that: red 0.5, green 0.25.
    EXPECT_TRUE(Near(At(image, 0, 0), {128, 64, 0, 255}, 3));
}

TEST_F(RenderPixels, OverlaysDrawOnTopOfTheBattleInTheirOwnOrder) {
    Draw("unit", OneQuad({0, 0}, {4, 4}, 57.0f), Colored(Shader::SPRITE, {1, 0, 0, 1}));
    SceneObject& uiObject = Scene().CreateObject("UICamera");
    uiObject.SetLayer(5);
    Camera& ui = uiObject.AddComponent<Camera>();
    ui.SetOrthographicSize(9.0f);
    ui.SetDepth(1);
    // Keeps the battle's colours but drops its depth values; otherwise the unit at depth 57 would
    // hide the panel at 500.
    ui.SetClear(ClearMode::DepthOnly);
    ui.SetCullingMask(1u << 5);
    // Without this mask the battle camera would also draw the layer 5 objects.
    camera->SetCullingMask(1u << 0);
    MeshRenderer& back = Draw("panel", OneQuad({0, 0}, {2, 2}, 500.0f), Colored(Shader::UI, {1, 1, 1, 1}));
    // The badge lies farther away than the panel, 900 against 500, so only its higher sorting
    // order can put it on top.
    MeshRenderer& front =
        Draw("badge", OneQuad({0.5f, 0}, {1, 1}, 900.0f), Colored(Shader::UI, {0, 1, 0, 1}));
    back.Object().SetLayer(5);
    front.Object().SetLayer(5);
    back.SetSortingOrder(1);
    front.SetSortingOrder(2);
    Image image = Frame();
    EXPECT_TRUE(Near(At(image, -0.5f, 0), {255, 255, 255, 255}));  // the panel, though farther than the unit
    EXPECT_TRUE(Near(At(image, 0.5f, 0), {0, 255, 0, 255}));       // the badge over the panel
    EXPECT_TRUE(Near(At(image, 1.5f, 0), {255, 0, 0, 255}));
    // Now below the panel's order of 1, so the panel must cover the badge.
    front.SetSortingOrder(0);
    image = Frame();
    EXPECT_TRUE(Near(At(image, 0.5f, 0), {255, 255, 255, 255}));
}

TEST_F(RenderPixels, TexturesShowRowZeroAtTheBottomAndPartialUpdatesArrive) {
    auto texture = std::make_shared<Texture>(2, 2, "checker");
    // Point filtering keeps neighbouring texels from mixing. Each texel fills 2 x 2 units of the
    // quad, and the samples at -1 and 1 hit the texel centres.
    texture->SetFilter(FilterMode::Point);
    texture->SetPixel(0, 0, {255, 0, 0, 255});
    texture->SetPixel(1, 0, {0, 255, 0, 255});
    texture->SetPixel(0, 1, {255, 255, 0, 255});
    texture->SetPixel(1, 1, {255, 255, 255, 255});
    texture->Apply();
    auto material = std::make_shared<Material>(Shader::UNLIT_TEXTURE);
    material->SetMainTexture(texture);
    Draw("picture", OneQuad({0, 0}, {4, 4}, 60), material);
    Image image = Frame();
    EXPECT_TRUE(Near(At(image, -1, -1), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(image, 1, -1), {0, 255, 0, 255}));
    EXPECT_TRUE(Near(At(image, -1, 1), {255, 255, 0, 255}));

    const std::vector<uint8_t> magenta = {255, 0, 255, 255};
    // Replaces the 1 x 1 block at (1, 1), the upper right texel. The change must stay off the
    // screen until Apply.
    texture->SetPixels(1, 1, 1, 1, magenta);
    image = Frame();
    EXPECT_TRUE(Near(At(image, 1, 1), {255, 255, 255, 255}));  // not applied yet
    texture->Apply();
    image = Frame();
    EXPECT_TRUE(Near(At(image, 1, 1), {255, 0, 255, 255}));
    EXPECT_TRUE(Near(At(image, -1, -1), {255, 0, 0, 255}));
    // The statistics cover the last frame alone, so this counts the second Apply and not the first
    // upload.
    EXPECT_EQ(engine->GetRenderer().LastFrameStats().textureUploads, 1);
}

TEST_F(RenderPixels, CutoutDropsTransparentTexels) {
    auto texture = std::make_shared<Texture>(2, 1, "half");
    texture->SetFilter(FilterMode::Point);
    texture->SetPixel(0, 0, {255, 255, 255, 255});
    // The texel is white under its zero alpha: if the shader drew it without dropping it, the
    // sample would be white instead of the blue background.
    texture->SetPixel(1, 0, {255, 255, 255, 0});
    texture->Apply();
    auto material = std::make_shared<Material>(Shader::UNLIT_TEXTURE);
    material->SetMainTexture(texture);
    Draw("cut", OneQuad({0, 0}, {4, 2}, 60), material);
    Image image = Frame();
    EXPECT_TRUE(Near(At(image, -1, 0), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(image, 1, 0), {0, 0, 255, 255}));
}

TEST_F(RenderPixels, RenderTargetsAreReadBackAndSampledLikeTextures) {
    auto target = std::make_shared<RenderTarget>(32, 32);
    SceneObject& shotObject = Scene().CreateObject("ShotCamera");
    shotObject.SetLayer(3);
    Camera& shot = shotObject.AddComponent<Camera>();
    // The lower depth makes this camera draw before the battle camera, so the target is filled by
    // the time the view quad samples it in the same frame.
    shot.SetDepth(-1);
    shot.SetCullingMask(1u << 3);
    // Two units over 32 pixels make 16 pixels per unit. The model spans y from 0 to 1, which is
    // rows 16 to 31, so row 24 is inside it and row 8 is not.
    shot.SetOrthographicSize(1.0f);
    shot.SetBackgroundColor({0, 0, 0, 0});
    shot.SetTargetTexture(target);
    // Keeps the model out of the battle camera's view, so orange can reach the screen only through
    // the target.
    camera->SetCullingMask(1u << 0);
    MeshRenderer& model =
        Draw("model", OneQuad({0, 0.5f}, {2, 1}, 5), Colored(Shader::UNLIT_TEXTURE, {1, 0.5f, 0, 1}));
    model.Object().SetLayer(3);

    auto showing = std::make_shared<Material>(Shader::SPRITE);
    showing->SetMainTexture(target->ColorTexture());
    Draw("view", OneQuad({0, 0}, {4, 4}, 57), showing);
    Image screen = Frame();
    Image picture = engine->GetRenderer().ReadPixels(*target);
    ASSERT_EQ(picture.width, 32);
    EXPECT_TRUE(Near(picture.At(16, 24), {255, 128, 0, 255}));  // the top half holds the model
    EXPECT_TRUE(Near(picture.At(16, 8), {0, 0, 0, 0}));
    EXPECT_TRUE(Near(target->ColorTexture()->GetPixel(16, 24), {255, 128, 0, 255}));
    // The screen shows the target's picture: orange on top, the blue background through the rest.
    EXPECT_TRUE(Near(At(screen, 0, 1), {255, 128, 0, 255}));
    // The lower half of the target is cleared to alpha 0, and the sprite material blends it away
    // over the blue.
    EXPECT_TRUE(Near(At(screen, 0, -1), {0, 0, 255, 255}));

    // PNG is lossless, so the round trip must return equal bytes, alpha and row order included; no
    // tolerance is needed.
    auto png = ImageCodec::EncodePng(picture);
    auto decoded = ImageCodec::Decode(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->pixels, picture.pixels);
}

TEST_F(RenderPixels, PerspectiveCamerasLookAlongTheirForwardAxis) {
    camera->SetOrthographic(false);
    camera->SetFieldOfView(40.0f);
    camera->GetTransform().SetPosition({0, 0, -10});
    camera->GetTransform().LookAt({0, 0, 0});
    Draw("front", OneQuad({0, 0}, {1, 1}, 0), Colored(Shader::UNLIT_TEXTURE, {1, 1, 0, 1}));
    // At 10 units away the view reaches about 10 x tan 20 x 16/9 = 6.5 units to each side, so a
    // quad at x = 20 is well out of sight.
    Draw("aside", OneQuad({20, 0}, {1, 1}, 0), Colored(Shader::UNLIT_TEXTURE, {1, 0, 1, 1}));
    Image image = Frame();
    EXPECT_TRUE(Near(image.At(W / 2, H / 2), {255, 255, 0, 255}));
    // Half a unit at 10 units away under a 40 degree view: about 0.5 / (10 tan 20) of half the height.
    const int halfSide = static_cast<int>(0.5f / (10.0f * std::tan(glm::radians(20.0f))) * H / 2);
    // halfSide is 0.1374 x 90 = 12.4, cut to 12. Row 100 is thus inside the quad and row 104
    // outside, two pixels of slack on either side of the edge.
    EXPECT_TRUE(Near(image.At(W / 2, H / 2 + halfSide - 2), {255, 255, 0, 255}));
    EXPECT_TRUE(Near(image.At(W / 2, H / 2 + halfSide + 2), {0, 0, 255, 255}));
    // Looks along the middle row, every fourth pixel, for any trace of the magenta quad.
    for (int x = 0; x < W; x += 4) EXPECT_FALSE(Near(image.At(x, H / 2), {255, 0, 255, 255}, 10)) << x;
}

TEST_F(RenderPixels, AFullDynamicMeshIsOneUploadAndOneDrawPerFrame) {
    auto mesh = std::make_shared<Mesh>();
    mesh->MarkDynamic();
    Draw("units", mesh, Colored(Shader::SPRITE, {1, 1, 1, 1}));
    // 130 columns by 125 rows, which makes 65000 vertices, below the 65536 that a 16-bit index can
    // address.
    constexpr size_t QUADS = 16250;
    // The indices are set once; the loop rewrites only vertices, and each frame must still cost a
    // single upload.
    mesh->SetQuadIndices(QUADS);
    for (int frame = 0; frame < 3; ++frame) {
        auto vertices = mesh->ResizeVertices(QUADS * 4);
        for (size_t q = 0; q < QUADS; ++q) {
            // The grid moves 0.01 units per frame, so the vertices really differ, and it stays
            // within the view: x from -7.8 to about 7.8, y from -7.5 to about 7.5.
            const float x = static_cast<float>(q % 130) * 0.12f - 7.8f + frame * 0.01f;
            const float y = static_cast<float>(q / 130) * 0.12f - 7.5f;
            const Color32 c{255, 255, 255, 255};
            // The four corners follow the same order as in AddQuadTo: lower left, upper right,
            // lower right, upper left.
            vertices[q * 4 + 0] = {{x, y, 57.7f}, {0, 0}, c};
            vertices[q * 4 + 1] = {{x + 0.1f, y + 0.1f, 57.7f}, {1, 1}, c};
            vertices[q * 4 + 2] = {{x + 0.1f, y, 57.7f}, {1, 0}, c};
            vertices[q * 4 + 3] = {{x, y + 0.1f, 57.7f}, {0, 1}, c};
        }
        engine->RunFrame();
        const RenderStats& stats = engine->GetRenderer().LastFrameStats();
        EXPECT_EQ(stats.drawCalls, 1);
        EXPECT_EQ(stats.meshUploads, 1);
        EXPECT_EQ(stats.triangles, static_cast<int64_t>(QUADS * 2));
    }
    Image image = engine->GetRenderer().ReadScreen();
    // In the last frame, number 2, the first quad spans x from -7.78 to -7.68 and y from -7.5 to
    // -7.4. The sample at (-7.72, -7.45) falls on pixel (82, 15), whose centre the quad covers.
    EXPECT_TRUE(Near(At(image, -7.8f + 0.03f + 0.05f, -7.5f + 0.05f), {255, 255, 255, 255}));
}

}  // namespace
}  // namespace platform
