// The main menu and the war lifecycle together, as a returning player goes round: the menu's
// FIGHT button opens a normal battle through the loading window (the music turning to the
// battle's), the quit action leaves it
// without a result and the real menu scene comes back with its window and parade; the campaign
// button opens the current campaign level. Real scene file and templates, real records in a
// store of the test's own, a null engine at a fixed frame time.
#include <cstdlib>
#include <functional>

#include "ai/AINameManager.h"
#include "ai/E2WarCampaignManger.h"
#include "battle/PlayerManager.h"
#include "battle/war/WarManager.h"
#include "core/FSMState.h"
#include "platform/Audio.h"
#include "platform/AudioNullPlayer.h"
#include "platform/EngineRandom.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIWidget.h"
#include "presentation/CMDModelsManager.h"
#include "presentation/E2AudioController.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"
#include "screens/LoadingController.h"
#include "screens/ScreensFixture.h"
#include "screens/WarWiring.h"
#include "screens/mainmenu/E2OnClickActionCtrl.h"
#include "screens/mainmenu/UIWarSceneSelect.h"
#include "screens/mainmenu/WarSceneSelectController.h"
#include "support/BattleDriver.h"
#include "support/PresentationTables.h"

namespace screens_test {
namespace {

using battle::WarManager;
using screens::WarSceneSelectController;

class MainMenuWar : public ScreensTest {
protected:
    void SetUp() override {
        if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
        ScreensTest::SetUp();
        LoadWarTables();
        progress::UserInfos::Instance().SetAllDefaultInfos();
        progress::UserInfos::Instance().FinishTutorial(progress::TutorialStep::WAR_TUTORIAL);
        progress::UGCInfos::Instance().SetAllDefaultInfos();
        platform::EngineRandom::SeedAll(91);
        screens::WarWiring::Install(Scene());
        ASSERT_EQ(platform::Audio::Instance().Open(platform::AudioBackend::Null),
                  platform::AudioBackend::Null);
        presentation::E2AudioController::CreateE2AudioCtrlInstance();
    }
    void TearDown() override {
        if (!std::getenv("GAME_RESOURCES")) return;
        screens::LoadingController::Revert();
        ScreensTest::TearDown();
        screens::WarWiring::Uninstall();
        WarManager::CUR_WAR_BATTLE_TYPE = WarManager::WAR_BATTLE_TYPE_NORMAL;
    }
    static std::string MusicPlaying() {
        auto& music = static_cast<platform::AudioNullPlayer&>(platform::Audio::Instance().Music());
        return music.IsPlaying() ? music.LastPath() : "";
    }
    static bool Playing() { return WarManager::Instance() != nullptr && WarManager::Instance()->IsPlaying(); }
    static bool InMenu() {
        WarSceneSelectController* menu = WarSceneSelectController::Instance();
        return menu != nullptr && menu->MainWnd() != nullptr && menu->MainWnd()->IsDisplaying();
    }
    // Taps the menu's button at a path of the main window.
    void TapMenuButton(const char* path) {
        platform::SceneObject* button =
            WarSceneSelectController::Instance()->MainWnd()->Object().FindChild(path);
        ASSERT_NE(button, nullptr) << path;
        Tap(UiPosition(*button));
    }
};

TEST_F(MainMenuWar, FightQuitAndCampaignGoRoundThroughTheRealMenu) {
    Scene().LoadSceneNow(WarSceneSelectController::SCENE_NAME);
    RunUntil(InMenu, 10, "the main menu");
    const auto progressBefore = progress::UGCInfos::Instance().SerializeAllInfos();
    EXPECT_EQ(MusicPlaying().rfind("Audio/Music/MainPage", 0), 0u) << "'" << MusicPlaying() << "'";

    TapMenuButton("Bottom/FightBtn");
    EXPECT_TRUE(screens::LoadingController::IsActiving());
    RunUntil(Playing, 300, "a normal battle in play");
    EXPECT_EQ(WarManager::Instance()->BattleType(), WarManager::WAR_BATTLE_TYPE_NORMAL);
    EXPECT_EQ(WarSceneSelectController::Instance(), nullptr) << "the menu scene is gone";
    EXPECT_EQ(MusicPlaying().rfind("Audio/Music/Battle", 0), 0u) << "'" << MusicPlaying() << "'";

    // The quit action of the battle's screens, on a button of its own.
    Scene().Build([&] {
        platform::SceneObject& object = Scene().CreateObject("QuitBtn", manager->ContentRoot());
        object.SetLayer(screens::UIManager::UI_LAYER);
        object.GetTransform().SetLocalPosition({-600.0f, 320.0f, 0.0f});
        auto& widget = object.AddComponent<platform::UIWidget>();
        widget.SetSize({40.0f, 40.0f});
        widget.SetDepth(950);
        widget.SetRaycastTarget(true);
        object.AddComponent<platform::UIButton>();
        object.AddComponent<screens::E2OnClickActionCtrl>().ClickActionType =
            screens::OnClickActionType::QUIT_WAR;
    });
    Frames(1);
    Tap({-600.0f, 320.0f});
    RunUntil(InMenu, 300, "back in the main menu");
    EXPECT_EQ(WarManager::Instance(), nullptr);
    EXPECT_EQ(progress::UGCInfos::Instance().SerializeAllInfos(), progressBefore)
        << "a quit battle pays nothing";
    EXPECT_FALSE(screens::LoadingController::IsActiving());
    EXPECT_GT(WarSceneSelectController::Instance()->SimpleUnitList().size(), 0u) << "the parade is back";
    EXPECT_EQ(MusicPlaying().rfind("Audio/Music/MainPage", 0), 0u) << "'" << MusicPlaying() << "'";

    TapMenuButton("Bottom/CampaignPanel/CampaignBtn");
    RunUntil(Playing, 300, "a campaign battle in play");
    WarManager* war = WarManager::Instance();
    EXPECT_EQ(war->BattleType(), WarManager::WAR_BATTLE_TYPE_CAMPAIGN);
    ASSERT_NE(war->PlayerMgr(), nullptr);
    EXPECT_EQ(war->PlayerMgr()->GetOpponentPlayerInfosByIndex(0)->Name, "Level 1");
}

}  // namespace
}  // namespace screens_test
