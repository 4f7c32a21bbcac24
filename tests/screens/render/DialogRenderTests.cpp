// The yes/no dialog drawn by GLES on the EGL offscreen backend, checked on the pixels that
// matter: the screen behind is dimmed, the panel, its gold rim and the two buttons have their
// colours where the layout puts them (OK on the right, cancel on the left, or one centred OK),
// the text has ink, and a pressed button is drawn darker.
#include "../ScreensFixture.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"

namespace screens_test {
namespace {

class DialogRender : public ScreensTest {
protected:
    platform::BackendChoice Backend() const override { return platform::BackendChoice::Headless; }
    void SetUp() override {
        ScreensTest::SetUp();
        ASSERT_EQ(engine->Kind(), platform::BackendKind::Headless) << "render tests need Mesa EGL";
        manager->UICam()->SetClear(platform::ClearMode::ColorAndDepth);
        manager->UICam()->SetBackgroundColor({0.5f, 0.5f, 0.5f, 1.0f});
    }
    platform::Image Frame() {
        engine->RunFrame();
        engine->RunFrame();
        return engine->GetRenderer().ReadScreen();
    }
    // The pixel at a UI point (units from the screen centre, one pixel each at 1280 x 720).
    static platform::Color32 At(const platform::Image& image, float x, float y) {
        return image.At(static_cast<int>(x + 640), static_cast<int>(y + 360));
    }
    static int Ink(const platform::Image& image, float x0, float y0, float x1, float y1) {
        int count = 0;
        for (float y = y0; y < y1; ++y)
            for (float x = x0; x < x1; ++x) count += At(image, x, y).r > 170;
        return count;
    }
    static std::string Show(platform::Color32 c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
    }
};

bool Green(platform::Color32 c) {
    return c.g > c.r + 40 && c.g > c.b + 40;
}
bool Red(platform::Color32 c) {
    return c.r > c.g + 60 && c.r > c.b + 60;
}
bool PanelBody(platform::Color32 c) {
    return c.b > c.r + 12 && c.r < 80 && c.g < 90;
}

TEST_F(DialogRender, TwoButtonsSitWhereTheLayoutPutsThemOverADimmedScreen) {
    manager->ShowConfirmationWnd("Not enough Golds. Visit the Shop to get some more!", "Shop", "Dismiss", {},
                                 {});
    const platform::Image image = Frame();

    const platform::Color32 dimmed = At(image, -600, 320);
    EXPECT_LT(dimmed.r, 70) << Show(dimmed);
    EXPECT_GT(dimmed.r, 25) << Show(dimmed) << ": dimmed, not blacked out";

    EXPECT_TRUE(PanelBody(At(image, -320, 0))) << Show(At(image, -320, 0));
    // Scan down from above the panel for the rim: dim, then gold, then the dark body.
    platform::Color32 rim{};
    for (float y = 256; y > 230; --y)
        if (At(image, 0, y).r > 150) {
            rim = At(image, 0, y);
            break;
        }
    EXPECT_TRUE(rim.r > 150 && rim.g > 100 && rim.r > rim.b + 60)
        << Show(rim) << ": the gold rim on the top edge";

    // Away from their labels: OK (126, -186) is green on the right, cancel (-126, -186) red.
    for (float dx : {-90.0f, 90.0f}) {
        EXPECT_TRUE(Green(At(image, 126 + dx, -166))) << Show(At(image, 126 + dx, -166));
        EXPECT_TRUE(Red(At(image, -126 + dx, -166))) << Show(At(image, -126 + dx, -166));
    }
    EXPECT_TRUE(PanelBody(At(image, 0, -166))) << "the gap between the buttons";
    // Both button labels and the info text have ink.
    EXPECT_GT(Ink(image, 60, -206, 192, -166), 80);
    EXPECT_GT(Ink(image, -200, -206, -52, -166), 80);
    EXPECT_GT(Ink(image, -274, -87, 274, 163), 800);
}

TEST_F(DialogRender, OneButtonStandsCentredAndAPressDarkensIt) {
    manager->ShowConfirmationWnd("No more available ads. Please try again later.", "", "", {}, {});
    const platform::Image image = Frame();
    EXPECT_TRUE(Green(At(image, -90, -166))) << Show(At(image, -90, -166));
    EXPECT_TRUE(Green(At(image, 90, -166))) << Show(At(image, 90, -166));
    EXPECT_TRUE(PanelBody(At(image, -216, -166))) << Show(At(image, -216, -166)) << ": no cancel button";
    EXPECT_TRUE(PanelBody(At(image, 216, -166))) << Show(At(image, 216, -166));

    Touch(platform::InputEventType::TouchDown, {0, -186});
    const platform::Image pressed = Frame();
    const platform::Color32 up = At(image, -90, -166), down = At(pressed, -90, -166);
    EXPECT_LT(down.g, up.g * 0.85f) << Show(up) << " -> " << Show(down);
    EXPECT_TRUE(Green(down)) << "still green, only darker";
    Touch(platform::InputEventType::TouchUp, {0, -186});
    engine->RunFrame();
    EXPECT_EQ(manager->WindowList().size, 0) << "the tap closed the dialog";
}

}  // namespace
}  // namespace screens_test
