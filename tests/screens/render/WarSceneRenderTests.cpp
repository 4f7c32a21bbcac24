// The battle scene of the real game drawn by GLES on the EGL offscreen backend: the tutorial
// battle opened through the war lifecycle shows the authored ground under the troops, and a tap
// on the player's formation selects it and brings up the field grid (WarFieldObj), which goes
// again with the selection. The shots are written to <build>/screenshots.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../ScreensFixture.h"
#include "ai/AINameManager.h"
#include "ai/E2WarCampaignManger.h"
#include "battle/Formation.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerItem_Formation.h"
#include "battle/WarBase.h"
#include "battle/WarScene.h"
#include "battle/hooks/IWarCameraCtrl.h"
#include "battle/war/WarManager.h"
#include "core/FSMState.h"
#include "platform/EngineRandom.h"
#include "platform/render/Image.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "presentation/CMDModelsManager.h"
#include "presentation/IconManager.h"
#include "presentation/WarTutorialPrefCtrl.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"
#include "screens/LoadingController.h"
#include "screens/WarWiring.h"
#include "screens/war/FormationPanelCtrl.h"
#include "screens/war/UIWar.h"
#include "support/BattleDriver.h"
#include "support/PresentationTables.h"

namespace screens_test {
namespace {

using battle::WarManager;
using battle::WarScene;
using platform::Color32;

class WarSceneRender : public ScreensTest {
protected:
    platform::BackendChoice Backend() const override { return platform::BackendChoice::Headless; }
    void SetUp() override {
        if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
        ScreensTest::SetUp();
        ASSERT_EQ(engine->Kind(), platform::BackendKind::Headless) << "render tests need Mesa EGL";
        LoadWarTables();
        presentation::IconManager::Instance().LoadFormationIcons();
        progress::UserInfos::Instance().SetAllDefaultInfos();
        progress::UGCInfos::Instance().SetAllDefaultInfos();
        platform::EngineRandom::SeedAll(5);
        screens::WarWiring::Install(Scene());
    }
    void TearDown() override {
        if (!std::getenv("GAME_RESOURCES")) return;
        screens::LoadingController::Revert();
        ScreensTest::TearDown();
        screens::WarWiring::Uninstall();
    }

    platform::Image Shot(const std::string& name) {
        engine->RunFrame();
        platform::Image image = engine->GetRenderer().ReadScreen();
        const auto png = platform::ImageCodec::EncodePng(image);
        const auto folder =
            std::filesystem::path(std::getenv("GAME_RESOURCES")).parent_path() / "screenshots";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / ("war_scene_" + name + ".png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return image;
    }
    // Where a world point is drawn, in the read-back image's pixels (rows from the top).
    static platform::Vec2 Pixel(const platform::Vec3& world, const platform::Image& image) {
        const platform::Vec3 screen = WarManager::Instance()->warCameraCtrl->WorldToScreenPoint(world);
        return {screen.x, static_cast<float>(image.height) - screen.y};
    }
    void TapAt(const platform::Vec3& world) {
        const platform::Vec3 screen = WarManager::Instance()->warCameraCtrl->WorldToScreenPoint(world);
        for (auto type : {platform::InputEventType::TouchDown, platform::InputEventType::TouchUp}) {
            platform::InputEvent e;
            e.type = type;
            e.id = 1;
            e.position = {screen.x, screen.y};
            platform::Input::Instance().Queue(e);
        }
        Frames(2);
    }
    static bool Grass(Color32 c) { return c.g >= c.r + 12 && c.g >= c.b + 20 && c.g > 60 && c.g < 170; }
    static int Brightness(Color32 c) { return c.r + c.g + c.b; }
};

TEST_F(WarSceneRender, TheTutorialBattleStandsOnItsGroundAndASelectedFormationShowsTheFieldGrid) {
    WarManager::OpenWarScene(WarManager::WAR_BATTLE_TYPE_NORMAL);
    for (int frame = 0; frame < 600 && !(WarManager::Instance() && WarManager::Instance()->IsPlaying());
         ++frame)
        engine->RunFrame();
    ASSERT_NE(WarManager::Instance(), nullptr);
    ASSERT_TRUE(WarManager::Instance()->IsPlaying());
    Frames(180);  // the camera's start animation, and the formations deployed
    platform::SceneObject* fieldObj = WarManager::Instance()->WarFieldObj;
    ASSERT_NE(fieldObj, nullptr);
    EXPECT_FALSE(fieldObj->ActiveInHierarchy());

    // Inside the battlefield's corners the picture is the ground (units cover a little of it);
    // outside them it is the scene's background. The battle screen's own pixels are left out.
    manager->UICam()->SetEnabled(false);
    const platform::Image before = Shot("1_start");
    const WarScene& scene = *WarScene::Current();
    const platform::Vec2 topLeft = Pixel(scene.ConvertScenePosToWorldPos(0, 0, 0.0f), before);
    const platform::Vec2 bottomRight = Pixel(scene.ConvertScenePosToWorldPos(34, 55, 0.0f), before);
    const float cell = (bottomRight.x - topLeft.x) / 55.0f;
    int inside = 0, grassInside = 0, outside = 0, grassOutside = 0;
    for (int y = 4; y < before.height; y += 24)
        for (int x = 4; x < before.width; x += 24) {
            const bool grass = Grass(before.At(x, y));
            if (x > topLeft.x && x < bottomRight.x && y > topLeft.y && y < bottomRight.y) {
                ++inside;
                grassInside += grass ? 1 : 0;
            } else if (x < topLeft.x - cell || x > bottomRight.x + cell || y < topLeft.y - cell ||
                       y > bottomRight.y + cell) {
                ++outside;
                grassOutside += grass ? 1 : 0;
            }
        }
    ASSERT_GT(inside, 500);
    EXPECT_GT(grassInside * 100, inside * 90)
        << grassInside << " of " << inside << " samples show the ground";
    EXPECT_LT(grassOutside * 100, outside * 5) << "the ground stops at the battlefield's edge";

    battle::PlayerItem_Formation* mine = battle::PlayerItemManager::Instance().GetPlayerItem(0, 0);
    ASSERT_NE(mine->Form(), nullptr);
    // The tutorial's marker stands on the formation it invites the player to select.
    const platform::SceneObject* marker = Scene().FindByPath("Tutorial");
    ASSERT_NE(marker, nullptr) << "no tutorial marker in the first battle";
    ASSERT_NE(marker->GetComponent<presentation::WarTutorialPrefCtrl>(), nullptr);
    EXPECT_EQ(marker->GetComponent<presentation::WarTutorialPrefCtrl>()->LockingForm(), mine->Form());
    const platform::Vec3 markerAt = marker->GetTransform().Position();
    const platform::Vec3 formationAt =
        scene.ConvertScenePosToWorldPos(mine->Form()->CurPos().Row, mine->Form()->CurPos().Col, 0.0f);
    EXPECT_NEAR(markerAt.x, formationAt.x, 0.01f);
    EXPECT_NEAR(markerAt.y, formationAt.y, 0.01f);
    TapAt(mine->Form()->WB()->DrawnPos());
    ASSERT_TRUE(mine->IsSelected()) << "a tap on the commander selects the formation";
    EXPECT_TRUE(fieldObj->ActiveInHierarchy());
    auto* screen = dynamic_cast<screens::UIWar*>(WarManager::Instance()->UIWarWnd());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->FormPanelCtrl()->Object().ActiveInHierarchy()) << "the formation panel comes up";
    EXPECT_EQ(screen->FormPanelCtrl()->CurFormItem(), mine);

    // Along the column lines of the grid, away from the formations, the ground is now lighter.
    const platform::Image selected = Shot("2_selected");
    int lighter = 0, lines = 0;
    for (int col = 2; col <= 54; col += 4)
        for (int row = 2; row <= 32; row += 6) {
            platform::Vec3 world = scene.ConvertScenePosToWorldPos(row, col, 0.0f);
            world.x -= WarScene::WORLD_INTERVAL / 2.0f;  // the line on the cell's left edge
            const platform::Vec2 p = Pixel(world, selected);
            if (p.x < 0 || p.y < 0 || p.x >= selected.width || p.y >= selected.height) continue;
            const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
            ++lines;
            lighter += Brightness(selected.At(x, y)) > Brightness(before.At(x, y)) + 12 ? 1 : 0;
        }
    ASSERT_GT(lines, 20);
    EXPECT_GT(lighter * 10, lines * 6) << lighter << " of " << lines << " grid-line points lit";

    // The whole screen as the player sees it, with the panel over the battle.
    manager->UICam()->SetEnabled(true);
    Shot("3_panel");

    battle::PlayerItemManager::Instance().UnSelectCurPlayerForItem();
    Frames(1);
    EXPECT_FALSE(fieldObj->ActiveInHierarchy()) << "the grid goes with the selection";
}

}  // namespace
}  // namespace screens_test
