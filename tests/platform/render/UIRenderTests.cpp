// UI frames drawn by GLES on the EGL offscreen backend, checked on the pixels that matter:
// text in Latin, Simplified and Traditional Chinese has ink where its label is and nowhere
// else; nine-slice corners keep their size when stretched; overlapping widgets stack by depth
// and tree order, and a parent's alpha fades its children; a model in a UI box is drawn upright
// by a camera of its own, under the widgets above it, without its neighbours.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/input/Input.h"
#include "platform/model/Model.h"
#include "platform/model/ModelData.h"
#include "platform/model/ModelTemplate.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIModelView.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISprite.h"

namespace platform {
namespace {

constexpr int W = 1280, H = 720;  // one UI unit per pixel

class UIRender : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Instance().Reset();
        UIEventSystem::Instance().Reset();
        EngineConfig config;
        config.backend = BackendChoice::Headless;
        config.screenWidth = W;
        config.screenHeight = H;
        config.fixedStep = 1.0f / 60.0f;
        engine = std::make_unique<Engine>(config);
        ASSERT_EQ(engine->Kind(), BackendKind::Headless)
            << "no EGL offscreen context: render tests need Mesa EGL";
        root = &UIRoot::Create(engine->Scene());
        root->UICamera()->SetClear(ClearMode::ColorAndDepth);
        root->UICamera()->SetBackgroundColor({0, 0, 0, 1});
        content = &engine->Scene().CreateObject("ContentRoot", &root->UICamera()->Object());
    }
    void TearDown() override {
        engine.reset();
        UIEventSystem::Instance().Reset();
    }

    template <class W>
    W& Add(const char* name, Vec2 position, Vec2 size, SceneObject* parent = nullptr) {
        SceneObject& object = engine->Scene().CreateObject(name, parent != nullptr ? parent : content);
        object.GetTransform().SetLocalPosition({position, 0.0f});
        W& widget = object.AddComponent<W>();
        widget.SetSize(size);
        return widget;
    }
    UILabel& Text(const char* name, const std::string& text, Vec2 position) {
        UILabel& label = Add<UILabel>(name, position, {10, 10});
        label.SetFontSize(32);
        label.SetText(text);
        return label;
    }
    Image Frame() {
        engine->RunFrame();
        return engine->GetRenderer().ReadScreen();
    }
    // The pixel at a UI point.
    static Color32 At(const Image& image, float x, float y) {
        return image.At(static_cast<int>(x + W / 2), static_cast<int>(y + H / 2));
    }
    // Bright pixels in a UI rectangle [x0, x1) x [y0, y1).
    static int Ink(const Image& image, float x0, float y0, float x1, float y1) {
        int count = 0;
        for (int y = static_cast<int>(y0 + H / 2); y < static_cast<int>(y1 + H / 2); ++y)
            for (int x = static_cast<int>(x0 + W / 2); x < static_cast<int>(x1 + W / 2); ++x)
                count += image.At(x, y).r > 128;
        return count;
    }
    static int InkOf(const Image& image, const UILabel& label) {
        const Vec3 p = label.GetTransform().Position();
        return Ink(image, p.x - label.Width() / 2, p.y - label.Height() / 2, p.x + label.Width() / 2,
                   p.y + label.Height() / 2);
    }
    // How many pixels of two equally sized UI rectangles differ in brightness.
    static int Differ(const Image& image, Vec2 a, Vec2 b, Vec2 size) {
        int count = 0;
        for (int y = 0; y < static_cast<int>(size.y); ++y)
            for (int x = 0; x < static_cast<int>(size.x); ++x)
                count += (At(image, a.x + x, a.y + y).r > 128) != (At(image, b.x + x, b.y + y).r > 128);
        return count;
    }

    std::unique_ptr<Engine> engine;
    UIRoot* root = nullptr;
    SceneObject* content = nullptr;
};

::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 3) {
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure()
               << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ") is not ("
               << int(expected.r) << ", " << int(expected.g) << ", " << int(expected.b) << ")";
    return ::testing::AssertionSuccess();
}

TEST_F(UIRender, TextInThreeScriptsHasInkWhereItsLabelIs) {
    UILabel& latin = Text("Latin", "Level 5", {0, 200});
    UILabel& simplified = Text("Simplified", "关卡宝石", {0, 0});
    UILabel& traditional = Text("Traditional", "關卡寶石", {0, -200});
    UILabel& missing = Text("Missing", "\uE000\uE000\uE000\uE000", {0, -300});
    Image image = Frame();

    for (const UILabel* label : {&latin, &simplified, &traditional}) {
        const int ink = InkOf(image, *label);
        const float area = label->Width() * label->Height();
        EXPECT_GT(ink, area * 0.08f) << label->Text();
        EXPECT_LT(ink, area * 0.7f) << label->Text() << ": ink, not a filled box";
    }
    // Each Han character is drawn in its own quarter of the line.
    for (const UILabel* label : {&simplified, &traditional}) {
        const Vec3 p = label->GetTransform().Position();
        const float quarter = label->Width() / 4, left = p.x - label->Width() / 2;
        for (int k = 0; k < 4; ++k)
            EXPECT_GT(Ink(image, left + quarter * k, p.y - 16, left + quarter * (k + 1), p.y + 16), 30)
                << label->Text() << " character " << k;
    }
    // Nothing between the lines, or beside them.
    EXPECT_EQ(Ink(image, -600, 60, 600, 140), 0);
    EXPECT_EQ(Ink(image, -600, -140, 600, -60), 0);
    EXPECT_EQ(Ink(image, 200, -240, 600, 240), 0);

    // The two scripts are different pictures, and neither is the font's box for a missing glyph.
    const Vec2 size{simplified.Width() / 2, 32};
    const float left = -simplified.Width() / 2;
    EXPECT_GT(Differ(image, {left, -16}, {left, -216}, size), 60) << "关卡 and 關卡 drawn alike";
    EXPECT_GT(Differ(image, {left, -16}, {-missing.Width() / 2, -316}, size), 60) << "关卡 drawn as boxes";
}

TEST_F(UIRender, NineSliceCornersKeepTheirSizeWhenStretched) {
    // 12 x 12: 4-pixel red corners, green edges, a blue middle.
    auto frame = std::make_shared<Texture>(12, 12, "Frame");
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool edgeX = x < 4 || x >= 8, edgeY = y < 4 || y >= 8;
            frame->SetPixel(x, y,
                            edgeX && edgeY   ? Color32{255, 0, 0, 255}
                            : edgeX || edgeY ? Color32{0, 255, 0, 255}
                                             : Color32{0, 0, 255, 255});
        }
    frame->SetFilter(FilterMode::Point);
    frame->Apply();
    struct Case {
        Vec2 centre, size;
    };
    const Case sprites[] = {{{-300, 0}, {200, 100}}, {{200, 0}, {60, 240}}};
    for (const Case& c : sprites) {
        UISprite& sprite = Add<UISprite>("Frame", c.centre, c.size);
        sprite.SetTexture(frame);
        sprite.SetType(SpriteType::Sliced);
        sprite.SetBorder({4, 4, 4, 4});
    }
    Image image = Frame();
    const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    for (const Case& c : sprites) {
        const float x0 = c.centre.x - c.size.x / 2, y0 = c.centre.y - c.size.y / 2;
        const float x1 = x0 + c.size.x, y1 = y0 + c.size.y;
        // Bottom-left and top-right corners: exactly 4 pixels of red each way.
        EXPECT_TRUE(Near(At(image, x0 + 0.5f, y0 + 0.5f), red));
        EXPECT_TRUE(Near(At(image, x0 + 3.5f, y0 + 3.5f), red));
        EXPECT_TRUE(Near(At(image, x0 + 4.5f, y0 + 1.5f), green)) << "the bottom strip starts at 4";
        EXPECT_TRUE(Near(At(image, x0 + 1.5f, y0 + 4.5f), green)) << "the left strip starts at 4";
        EXPECT_TRUE(Near(At(image, x1 - 3.5f, y1 - 3.5f), red));
        EXPECT_TRUE(Near(At(image, x1 - 4.5f, y1 - 1.5f), green));
        // The strips stretch, the middle fills the rest, and nothing spills outside.
        EXPECT_TRUE(Near(At(image, c.centre.x, y0 + 2), green));
        EXPECT_TRUE(Near(At(image, x0 + 2, c.centre.y), green));
        EXPECT_TRUE(Near(At(image, c.centre.x, c.centre.y), blue));
        EXPECT_TRUE(Near(At(image, x1 - 4.5f, y1 - 4.5f), blue));
        EXPECT_TRUE(Near(At(image, x0 - 1.5f, c.centre.y), black));
        EXPECT_TRUE(Near(At(image, c.centre.x, y1 + 1.5f), black));
    }
}

TEST_F(UIRender, OverlappingWidgetsStackByDepthThenTreeOrder) {
    UISprite& red = Add<UISprite>("Red", {-50, 0}, {200, 200});
    red.SetColor({1, 0, 0, 1});
    UISprite& green = Add<UISprite>("Green", {50, 0}, {200, 200});
    green.SetColor({0, 1, 0, 1});
    // A half-transparent panel with an opaque child: the child fades with it.
    UISprite& panel = Add<UISprite>("Panel", {0, -250}, {300, 100});
    panel.SetColor({0, 0, 1, 0.5f});
    UISprite& badge = Add<UISprite>("Badge", {100, 0}, {40, 40}, &panel.Object());
    badge.SetColor({1, 1, 1, 1});

    Image image = Frame();
    EXPECT_TRUE(Near(At(image, 0, 0), {0, 255, 0, 255})) << "the later sibling is on top";
    EXPECT_TRUE(Near(At(image, -120, 0), {255, 0, 0, 255}));
    EXPECT_TRUE(Near(At(image, -100, -250), {0, 0, 128, 255}, 4));
    EXPECT_TRUE(Near(At(image, 100, -250), {128, 128, 191, 255}, 4))
        << "the child drawn over its parent, at its alpha";

    red.SetDepth(1);
    image = Frame();
    EXPECT_TRUE(Near(At(image, 0, 0), {255, 0, 0, 255})) << "a higher depth wins over tree order";
    EXPECT_TRUE(Near(At(image, 120, 0), {0, 255, 0, 255}));
}

// A column one unit square and three high standing on the origin (+y up): grey below, the side
// colour on its top third.
std::shared_ptr<const ModelData> Column() {
    auto m = std::make_shared<ModelData>();
    m->materials = {{"Stone", {0.5f, 0.5f, 0.5f, 1.0f}},
                    {std::string(ModelMaterial::SIDE_COLOR_SLOT), {1, 1, 1, 1}}};
    auto box = [](int material, float bottom, float top) {
        ModelPrimitive p;
        p.material = material;
        for (float y : {bottom, top})
            for (float x : {-0.5f, 0.5f})
                for (float z : {-0.5f, 0.5f}) {
                    p.positions.push_back({x, y, z});
                    p.normals.push_back(glm::normalize(Vec3(x, 0.0f, z - 1.0f)));
                }
        // Every face of the eight corners (0..3 bottom, 4..7 top; bit 0 z, bit 1 x).
        for (uint32_t i : {0u, 4u, 6u, 0u, 6u, 2u, 1u, 3u, 7u, 1u, 7u, 5u, 0u, 1u, 5u, 0u, 5u, 4u,
                           2u, 6u, 7u, 2u, 7u, 3u, 4u, 5u, 7u, 4u, 7u, 6u, 0u, 2u, 3u, 0u, 3u, 1u})
            p.indices.push_back(i);
        return p;
    };
    m->meshes.push_back({"Column", {box(0, 0.0f, 2.0f), box(1, 2.0f, 3.0f)}});
    m->nodes.push_back({"Column", -1});
    m->nodes[0].mesh = 0;
    return m;
}

TEST_F(UIRender, AModelInABoxStandsUprightUnderTheWidgetsAboveItAndWithoutItsNeighbours) {
    const auto column = ModelTemplate::Make(Column(), "column.glb", "Column");
    // Two cards one above the other, 10 units apart: the upper one's model must not show below.
    UIWidget& lower = Add<UIWidget>("Lower", {0, -55}, {100, 100});
    UIWidget& upper = Add<UIWidget>("Upper", {0, 55}, {100, 100});
    std::vector<SceneObject*> models;
    for (auto [card, color] : {std::pair{&lower, Color{0, 0, 1, 1}}, std::pair{&upper, Color{1, 0, 0, 1}}}) {
        SceneObject& model = engine->Scene().Instantiate(*column, &card->Object());
        model.GetComponent<Model>()->SetSideColor(color);
        card->Object().AddComponent<UIModelView>().Show(model, card->Size(), "IDLE", 0.0f);
        models.push_back(&model);
    }
    // A widget over the lower card's left edge covers the model there.
    Add<UISprite>("Cover", {-40, -55}, {20, 100}).SetColor({0, 1, 0, 1});

    Image image = Frame();
    auto isBlue = [](Color32 c) { return c.b > 120 && c.r < 60 && c.g < 60; };
    auto isRed = [](Color32 c) { return c.r > 120 && c.b < 60 && c.g < 60; };
    auto isGrey = [](Color32 c) { return c.r > 50 && std::abs(c.r - c.b) < 12 && std::abs(c.r - c.g) < 12; };
    // Fitted to the box's height (3 units to 92): the side-coloured top above, grey below.
    EXPECT_TRUE(isBlue(At(image, 0, -55 + 35))) << "the top third in the side colour";
    EXPECT_TRUE(isGrey(At(image, 0, -55 - 20))) << "the grey foot below it";
    EXPECT_TRUE(Near(At(image, 0, -55 + 49), {0, 0, 0, 255})) << "nothing above the model's top";
    EXPECT_TRUE(Near(At(image, -40, -55), {0, 255, 0, 255})) << "the covering widget is on top";
    EXPECT_TRUE(isRed(At(image, 0, 55 + 35)));
    int red = 0;
    for (int y = -104; y < -6; ++y)
        for (int x = -50; x < 50; ++x) red += isRed(At(image, static_cast<float>(x), static_cast<float>(y)));
    EXPECT_EQ(red, 0) << "the upper card's model in the lower card's picture";

    engine->Scene().DestroyImmediate(*models[0]);
    image = Frame();
    EXPECT_TRUE(Near(At(image, 0, -55 + 35), {0, 0, 0, 255})) << "a destroyed model leaves an empty box";
    EXPECT_TRUE(isRed(At(image, 0, 55 + 35)));
}

}  // namespace
}  // namespace platform
