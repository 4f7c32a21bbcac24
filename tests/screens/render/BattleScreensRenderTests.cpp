// The battle screen and the result window drawn by GLES on the EGL offscreen backend over a
// battle of the game's own managers, checked on the pixels a player would look at: the clock's
// digits (and their red in the last thirty seconds), the formation panel along the bottom with
// the current shape's gold marker, the result's banner in its colour and the red dead marks on
// fallen formations. The pictures are written to <build>/screenshots.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "../BattleScreensFixture.h"
#include "battle/Formation.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UITexture.h"
#include "screens/war/FormationPanelCtrl.h"
#include "screens/war/WarResultItemCtrl.h"

namespace screens_test {
namespace {

using platform::Color32;

class BattleScreensRender : public BattleScreensTest {
protected:
    platform::BackendChoice Backend() const override { return platform::BackendChoice::Headless; }
    void SetUp() override {
        BattleScreensTest::SetUp();
        ASSERT_EQ(engine->Kind(), platform::BackendKind::Headless) << "render tests need Mesa EGL";
        manager->UICam()->SetClear(platform::ClearMode::ColorAndDepth);
        // About the battlefield's green.
        manager->UICam()->SetBackgroundColor(platform::Color::FromBytes(96, 128, 78, 255));
    }
    platform::Image Shot(const std::string& name) {
        engine->RunFrame();
        engine->RunFrame();
        platform::Image image = engine->GetRenderer().ReadScreen();
        if (const char* resources = std::getenv("GAME_RESOURCES")) {
            const auto folder = std::filesystem::path(resources).parent_path() / "screenshots";
            std::filesystem::create_directories(folder);
            const auto png = platform::ImageCodec::EncodePng(image);
            std::ofstream(folder / (name + ".png"), std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
            std::printf("screen shot: %s\n", (folder / (name + ".png")).c_str());
        }
        return image;
    }
    // The pixel at a UI point (units from the screen centre, one pixel each at 1280 x 720).
    static Color32 At(const platform::Image& image, float x, float y) {
        return image.At(static_cast<int>(x + 640), static_cast<int>(y + 360));
    }
    template <class Pred>
    static int Count(const platform::Image& image, platform::Vec2 centre, float halfW, float halfH,
                     Pred pred) {
        int count = 0;
        for (float y = centre.y - halfH; y < centre.y + halfH; ++y)
            for (float x = centre.x - halfW; x < centre.x + halfW; ++x) count += pred(At(image, x, y));
        return count;
    }
    static std::string Show(Color32 c) {
        return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
    }
};

bool Light(Color32 c) {
    return c.r > 200 && c.g > 190;
}
bool Red(Color32 c) {
    return c.r > 190 && c.g < 110 && c.b < 100;
}
bool Colourful(Color32 c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 60;
}
bool Gold(Color32 c) {
    return c.r > 170 && c.g > 100 && c.b < 90 && c.r > c.b + 90;
}

TEST_F(BattleScreensRender, TheClockReadsInLightDigitsAndTurnsRedInTheLastThirtySeconds) {
    LoadBattle(2, 2);
    ShowWarScreen();
    TickUntilResult(20);
    const platform::Image early = Shot("UIWar_clock");
    const platform::Vec2 clock{0, 360 - 46};
    EXPECT_GT(Count(early, clock, 70, 22, Light), 150) << "light digits on the clock";
    EXPECT_EQ(Count(early, clock, 70, 22, Red), 0);

    TickUntilResult(905);
    const platform::Image late = Shot("UIWar_clock_red");
    EXPECT_GT(Count(late, clock, 70, 22, Red), 150) << "red digits";
    EXPECT_LT(Count(late, clock, 70, 22, Light), 20);
}

TEST_F(BattleScreensRender, ThePanelStandsAlongTheBottomWithTheCurrentShapeInGold) {
    LoadBattle(3, 2);
    TickUntilResult(1);
    auto* war = ShowWarScreen();
    battle::PlayerItem_Formation& item = MyItem(0);
    war->ShowFormPanel(&item);
    const platform::Image image = Shot("UIWar_panel");
    screens::FormationPanelCtrl& panel = *war->FormPanelCtrl();
    const int32_t shape = item.Form()->CurFormationIndex();
    for (int32_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const platform::Vec2 at = UiPosition(*panel.FormSlotsRoot()->Children()[static_cast<size_t>(i)]);
        ASSERT_LT(at.y, -200) << "along the bottom";
        // The button's face just inside its edge: gold for the current shape, slate for the others.
        const Color32 face = At(image, at.x - 36, at.y);
        EXPECT_EQ(Gold(face), i == shape) << Show(face);
        if (i != shape) {
            EXPECT_GT(Count(image, at, 26, 26, Colourful), 150) << "the shape's icon";
        }
    }
    const Color32 safe = At(image, UiPosition(*panel.LiveBar()->Object().FindChild("Fg")).x,
                            UiPosition(panel.LiveBar()->Object()).y);
    EXPECT_TRUE(safe.r > 150 && safe.g > 150 && safe.b < 90) << Show(safe) << ": the live bar's safe colour";
}

TEST_F(BattleScreensRender, TheResultShowsItsBannerAndMarksTheFallen) {
    LoadBattle(4, 3, 8, 0, true);
    TickUntilResult();
    ASSERT_EQ(driver->Snapshot().playerWarResult, battle::PlayerWarResultType::WIN);
    auto* wnd = dynamic_cast<screens::UIWarResult*>(manager->CreateWindow("UIWarResult"));
    ASSERT_NE(wnd, nullptr);
    wnd->SetWarResult(battle::PlayerWarResultType::WIN, 0);
    manager->ShowWindow(wnd);
    const platform::Image image = Shot("UIWarResult_victory");
    const platform::Vec2 banner = UiPosition(*wnd->VictoryRoot());
    EXPECT_TRUE(Gold(At(image, banner.x - 130, banner.y + 12)))
        << Show(At(image, banner.x - 130, banner.y + 12));
    for (platform::SceneObject* child : wnd->EnemyItemsRoot()->Children()) {
        if (!child->ActiveSelf()) continue;
        const platform::Vec2 mark = UiPosition(*child->GetComponent<screens::WarResultItemCtrl>()->DeadObj());
        EXPECT_GT(Count(image, mark, 20, 20, Red), 200) << child->Name() << ": the red cross";
    }
}

}  // namespace
}  // namespace screens_test
