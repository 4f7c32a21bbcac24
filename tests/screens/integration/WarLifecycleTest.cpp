// The war lifecycle in the game: opened from the loading window, matched from the records,
// loaded, played to a result that is paid into the records and saved, shown, quit, and back to
// the main menu; quitting during play pays nothing; a long suspend abandons a normal battle but
// never the tutorial battle; no opponent side AI in the tutorial battle; opening a battle during
// a battle changes nothing; a watched replay has its own bar and leaves the viewer's records as
// they were. Real records in a store of the test's own, real windows, a null
// engine at a fixed frame time.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ai/AINameManager.h"
#include "ai/E2WarCampaignManger.h"
#include "battle/Formation.h"
#include "battle/FormationManager.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerManager.h"
#include "battle/TickManager.h"
#include "battle/WarScene.h"
#include "battle/input/FormationItemInput.h"
#include "battle/replay/ReplayFile.h"
#include "battle/replay/WarReplay.h"
#include "battle/war/WarHooks.h"
#include "battle/war/WarManager.h"
#include "core/FSMState.h"
#include "platform/EngineRandom.h"
#include "presentation/CMDModelsManager.h"
#include "progress/TutorialStep.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"
#include "screens/LoadingController.h"
#include "screens/ScreensFixture.h"
#include "screens/WarWiring.h"
#include "screens/war/FormationPanelCtrl.h"
#include "screens/war/UIReplay.h"
#include "screens/war/UIWar.h"
#include "screens/war/UIWarResult.h"
#include "support/BattleDriver.h"
#include "support/PresentationTables.h"

namespace screens_test {
namespace {

using battle::WarManager;
using core::FSMState;
using progress::TutorialStep;

// Drives whole battles through the real WarManager and checks what they leave behind in the
// player's records. A test picks the tutorial state, opens a battle with OpenAndPlay or
// WatchReplay, waits for a war state with RunUntil, and ends in BackToMenu, which expects the
// manager to be gone. Progress takes the whole record as bytes, so a comparison before and after
// notices a change in anything that is serialised. The records, the battle type and the side AI
// switch are shared by the whole process, which is why SetUp and TearDown put them back.
class WarLifecycle : public ScreensTest {
protected:
    void SetUp() override {
        // The skip leaves SetUp here, but gtest still calls TearDown. That is why TearDown makes
        // the same check before undoing things that were not set up.
        if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
        ScreensTest::SetUp();
        LoadWarTables();
        progress::UserInfos::Instance().SetAllDefaultInfos();
        progress::UGCInfos::Instance().SetAllDefaultInfos();
        // A fixed seed keeps the random draws the same from run to run.
        platform::EngineRandom::SeedAll(77);
        screens::WarWiring::Install(Scene());
        // An empty scene stands in for the menu: these tests need its name to become the active
        // one and nothing in it.
        Scene().RegisterScene(std::string(WarManager::MAIN_MENU_SCENE_NAME), [](platform::SceneManager&) {});
    }
    void TearDown() override {
        if (!std::getenv("GAME_RESOURCES")) return;
        // The switch is static and the tutorial test turns it on; left on, it would play the own
        // side in later tests too.
        WarManager::SetPlayerSideAI(false);
        screens::LoadingController::Revert();
        ScreensTest::TearDown();
        // The wiring was installed on this scene manager, so it is taken out after the fixture has
        // torn the scenes down.
        screens::WarWiring::Uninstall();
        WarManager::CUR_WAR_BATTLE_TYPE = WarManager::WAR_BATTLE_TYPE_NORMAL;
    }

    // There is no manager before the battle scene is up or after it is left, so the null check
    // lets this be polled during a scene change.
    static bool InState(FSMState state) {
        return WarManager::Instance() != nullptr && WarManager::Instance()->State() == state;
    }
    // From the main menu's request to the first frame of play.
    void OpenAndPlay(int32_t battleType) {
        WarManager::OpenWarScene(battleType);
        ASSERT_TRUE(screens::LoadingController::IsActiving()) << "the loading window covers the change";
        RunUntil([] { return InState(FSMState::WAR_PLAY); }, 200, "play");
    }
    void BackToMenu() {
        RunUntil([this] { return Scene().ActiveSceneName() == WarManager::MAIN_MENU_SCENE_NAME; }, 200,
                 "the main menu");
        EXPECT_EQ(WarManager::Instance(), nullptr);
    }
    static std::vector<uint8_t> Progress() { return progress::UGCInfos::Instance().SerializeAllInfos(); }
    // With this step unfinished, a request for a normal battle opens the tutorial battle, so tests
    // that want an ordinary one call this first.
    static void FinishTutorial() {
        progress::UserInfos::Instance().FinishTutorial(TutorialStep::WAR_TUTORIAL);
    }
};

TEST_F(WarLifecycle, TheTutorialBattleIsPlayedToItsResultPaidSavedShownAndLeftForTheMainMenu) {
    // With an AI on the own side the battle reaches its result without orders from the test.
    WarManager::SetPlayerSideAI(true);
    auto& record = progress::UGCInfos::Instance();
    const int32_t goldBefore = record.GetGold();
    // SetUp left the user record at its defaults, so this normal request becomes the tutorial
    // battle, with a single opposing formation.
    OpenAndPlay(WarManager::WAR_BATTLE_TYPE_NORMAL);
    WarManager* war = WarManager::Instance();
    EXPECT_EQ(Scene().ActiveSceneName(), WarManager::SCENE_NAME);
    EXPECT_FALSE(screens::LoadingController::IsActiving()) << "play starts with the loading window gone";
    EXPECT_FALSE(battle::WarHooks::SideAIs().HasGlobalAI(false)) << "the tutorial opponent has no side AI";
    ASSERT_NE(war->PlayerMgr(), nullptr);
    EXPECT_EQ(war->PlayerMgr()->GetOpponentPlayerInfosByIndex(0)->FDataList.size, 1);

    // A campaign is asked for in the middle of play. The static battle type, the loading window
    // and the manager must all be untouched, or the running battle would go on under the wrong
    // type.
    WarManager::OpenWarScene(WarManager::WAR_BATTLE_TYPE_CAMPAIGN);
    EXPECT_EQ(WarManager::CUR_WAR_BATTLE_TYPE, WarManager::WAR_BATTLE_TYPE_NORMAL);
    EXPECT_FALSE(screens::LoadingController::IsActiving());
    EXPECT_EQ(WarManager::Instance(), war);
    EXPECT_TRUE(war->IsPlaying());

    // The battle screen's pace buttons act on the war time scale.
    auto* screen = dynamic_cast<screens::UIWar*>(war->UIWarWnd());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(manager->TopWindow(), screen);
    const platform::Vec2 pause = UiPosition(*screen->Object().FindChild("Pace/PauseBtn"));
    const platform::Vec2 speed = UiPosition(*screen->Object().FindChild("Pace/SpeedBtn"));
    Tap(pause);
    EXPECT_TRUE(war->IsWarPaused());
    EXPECT_TRUE(screen->PausedObj()->ActiveSelf());
    // The tick is read after the tap, so ticks run while tapping do not count; the 30 frames that
    // follow are half a second in which it must stand still.
    const int32_t pausedTick = battle::TickManager::Instance().CurTick();
    Frames(30);
    EXPECT_EQ(battle::TickManager::Instance().CurTick(), pausedTick) << "no tick while paused";
    Tap(pause);
    EXPECT_FALSE(war->IsWarPaused());
    EXPECT_FALSE(screen->PausedObj()->ActiveSelf());
    // The pace goes 1, 2, 4 and back to 1. Five taps cover the way round and stop at 4, so the
    // rest of the battle runs at four times the pace.
    for (const int32_t expected : {2, 4, 1, 2, 4}) {
        Tap(speed);
        EXPECT_EQ(war->WarTimeScale(), expected);
        EXPECT_EQ(screen->SpeedLbl()->Text(), "x" + std::to_string(expected));
    }
    // Esc puts the formation panel away, and never the battle screen.
    auto& items = battle::PlayerItemManager::Instance();
    items.OnSelectedPlayerFormationItem(items.GetPlayerItem(0, 0));
    ASSERT_TRUE(screen->FormPanelCtrl()->Object().ActiveSelf());
    // The first press closes the panel. The second finds nothing left to close and must still
    // leave the battle screen on top.
    for (int press = 0; press < 2; ++press) {
        Escape();
        EXPECT_EQ(items.CurSelectedPlayerForItem(), nullptr);
        EXPECT_FALSE(screen->FormPanelCtrl()->Object().ActiveSelf());
        EXPECT_EQ(manager->TopWindow(), screen);
    }

    // A formation kept selected to the end loses its selection and the field grid with play.
    bool selectedToTheEnd = false;
    RunUntil(
        [&] {
            // This comes before the selecting below, so once the ending has begun the test picks
            // nothing again. What is selected after the loop is then the work of the game alone.
            if (InState(FSMState::WAR_GOING_TO_END)) return true;
            // Whenever the selection is empty, the first of the nine slots with a living formation
            // is taken; empty slots and ended formations are passed over.
            for (int32_t slot = 0; items.CurSelectedPlayerForItem() == nullptr && slot < 9; ++slot) {
                battle::PlayerItem_Formation* item = items.GetPlayerItem(0, slot);
                if (item != nullptr && item->Form() != nullptr && !item->Form()->IsEnd())
                    items.OnSelectedPlayerFormationItem(item);
            }
            // Overwritten at each poll during play, so it ends up telling whether something was
            // selected at the last poll before the ending.
            selectedToTheEnd = items.CurSelectedPlayerForItem() != nullptr;
            return false;
        },
        20000, "the result");
    EXPECT_EQ(war->PlayerWarResult(), battle::PlayerWarResultType::WIN);
    EXPECT_TRUE(selectedToTheEnd);
    EXPECT_EQ(items.CurSelectedPlayerForItem(), nullptr);
    EXPECT_FALSE(war->WarFieldObj->ActiveSelf());
    EXPECT_GT(record.GetGold(), goldBefore) << "the rewards are paid when the ending starts";
    EXPECT_EQ(record.GetTrophies(), 1);
    // Paying changes the record, so a record that is not dirty here has been written since.
    EXPECT_FALSE(record.IsDirty()) << "and saved";
    const int endTick = battle::TickManager::Instance().CurTick();

    int endingFrames = 0;
    // The limit of 400 frames ends the loop even if the state never changes; the check after it
    // then fails instead of the test hanging.
    while (InState(FSMState::WAR_GOING_TO_END) && endingFrames < 400) {
        engine->RunFrame();
        ++endingFrames;
    }
    EXPECT_TRUE(InState(FSMState::WAR_RESULT));
    EXPECT_NEAR(endingFrames, 150, 1) << "2.5 s of 1/60 s frames";
    EXPECT_EQ(battle::TickManager::Instance().CurTick(), endTick) << "no tick runs in the ending";

    // The step is still open while the result is on screen. It is finished on leaving the window,
    // as the check after Escape shows.
    EXPECT_EQ(progress::UserInfos::Instance().GetTutorialStatus(TutorialStep::WAR_TUTORIAL), 0);
    auto* result = dynamic_cast<screens::UIWarResult*>(manager->TopWindow());
    ASSERT_NE(result, nullptr) << "the result window is up";
    EXPECT_TRUE(result->VictoryRoot()->ActiveSelf());
    EXPECT_TRUE(result->TrophysRoot()->ActiveSelf());
    // The player's way on: Esc does what the continue button does (tapped in GameProcessTest).
    Escape();
    EXPECT_NE(progress::UserInfos::Instance().GetTutorialStatus(TutorialStep::WAR_TUTORIAL), 0);
    EXPECT_FALSE(progress::UserInfos::Instance().IsDirty()) << "the user record is saved at the war's end";
    BackToMenu();
    EXPECT_EQ(battle::FormationManager::Instance().formationsList.size, 0)
        << "the battle managers are cleared";
    EXPECT_EQ(battle::WarScene::Current(), nullptr);
}

TEST_F(WarLifecycle, QuittingDuringPlayPaysNothing) {
    FinishTutorial();
    for (int32_t battleType : {WarManager::WAR_BATTLE_TYPE_NORMAL, WarManager::WAR_BATTLE_TYPE_CAMPAIGN}) {
        SCOPED_TRACE("battle type " + std::to_string(battleType));
        // Taken anew for each battle type and before opening, so anything paid at the opening
        // would show as well.
        const std::vector<uint8_t> before = Progress();
        OpenAndPlay(battleType);
        EXPECT_TRUE(battle::WarHooks::SideAIs().HasGlobalAI(false));
        // Sixty ticks of real play come first, so the quit leaves a battle that is well under way.
        RunUntil([] { return battle::TickManager::Instance().CurTick() >= 60; }, 2000, "tick 60");
        WarManager::Instance()->QuitWar();
        BackToMenu();
        EXPECT_EQ(Progress(), before) << "gold, gems, trophies and scores as they were";
        // Clears what the loading controller holds from this round before the next one opens
        // through it.
        screens::LoadingController::Revert();
    }
}

TEST_F(WarLifecycle, ALongSuspendAbandonsANormalBattleButNeverTheTutorialBattle) {
    struct Case {
        bool tutorialFinished;
        double secondsAway;
        bool abandoned;
    };
    // Five seconds away ends a normal battle and two do not, so the limit lies somewhere between
    // them. The tutorial battle outlasts the same five seconds.
    const Case cases[] = {{true, 5.0, true}, {false, 5.0, false}, {true, 2.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tutorialFinished ? "normal" : "tutorial") + " battle, " +
                     std::to_string(c.secondsAway) + " s away");
        // The round before may have finished the tutorial. The progress record is not reset, which
        // is why its bytes are taken again below.
        progress::UserInfos::Instance().SetAllDefaultInfos();
        if (c.tutorialFinished) FinishTutorial();
        const std::vector<uint8_t> before = Progress();
        OpenAndPlay(WarManager::WAR_BATTLE_TYPE_NORMAL);
        Frames(30);
        engine->NotifyApplicationPause(true);
        // The time away is added to the engine's clock between the two notices, so the test does
        // not wait for it.
        engine->Clock().AddRealTime(c.secondsAway);
        engine->NotifyApplicationPause(false);
        if (c.abandoned) {
            // No frame has run since the return, so the battle is given up within the resume
            // notice itself.
            EXPECT_TRUE(InState(FSMState::WAR_END));
            BackToMenu();
            EXPECT_EQ(Progress(), before) << "no result is applied";
        } else {
            EXPECT_TRUE(InState(FSMState::WAR_PLAY));
            // This battle is still in play, so the test has to leave it by hand before the next
            // case.
            WarManager::Instance()->QuitWar();
            BackToMenu();
        }
        screens::LoadingController::Revert();
    }
}

TEST_F(WarLifecycle, AWatchedReplayHasItsOwnBarAndLeavesTheViewersTutorialAsItWas) {
    // A new player, the whole tutorial ahead of them, watches someone else's normal battle.
    const std::vector<uint8_t> userBefore = progress::UserInfos::Instance().SerializeAllInfos();
    const std::vector<uint8_t> before = Progress();
    WarManager::WatchReplay(std::make_shared<const battle::WarReplay>(
        battle::ReplayFile::Read(std::string(GOLDEN_REPLAYS_DIR) + "/normal.replay")));
    RunUntil([] { return InState(FSMState::WAR_PLAY); }, 300, "the replay in play");
    WarManager* war = WarManager::Instance();
    ASSERT_TRUE(war->IsReplay());
    auto* screen = dynamic_cast<screens::UIWar*>(war->UIWarWnd());
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->Object().FindChild("Pace/PauseBtn")->ActiveSelf()) << "the bar has its own";
    EXPECT_FALSE(screen->Object().FindChild("Pace/SpeedBtn")->ActiveSelf());
    EXPECT_FALSE(screen->Object().FindChild("WarTargetTutObj")->ActiveSelf());
    screens::UIReplay* bar = nullptr;
    // The bar is kept in the list of topping windows, so it is looked up there by type.
    for (int32_t i = 0; i < manager->ToppingList().size; ++i)
        if (auto* found = dynamic_cast<screens::UIReplay*>(manager->ToppingList()[i])) bar = found;
    ASSERT_NE(bar, nullptr);
    // The pause button carries its glyphs as children and switches them on and off; this tells
    // whether the named one is on.
    auto shown = [&](const char* glyph) {
        return bar->Object().FindChild(std::string("Bar/PauseBtn/") + glyph)->ActiveSelf();
    };
    RunUntil([] { return battle::TickManager::Instance().CurTick() >= 30; }, 2000, "tick 30");
    EXPECT_EQ(battle::FormationItemInput::TUTORIAL_INS_OBJ, nullptr) << "no tutorial marker for the viewer";
    EXPECT_TRUE(shown("PauseIcon"));
    Tap(UiPosition(*bar->Object().FindChild("Bar/PauseBtn")));
    // The bar gets a frame to change its glyph after the tap.
    Frames(1);
    EXPECT_TRUE(war->IsWarPaused());
    EXPECT_TRUE(shown("PlayIcon"));
    EXPECT_FALSE(shown("PauseIcon"));
    // A second tap resumes play; paused, the replay would not tick on to its end.
    Tap(UiPosition(*bar->Object().FindChild("Bar/PauseBtn")));
    // Twice the fastest pace of the battle screen's button, set directly to shorten the wait.
    war->SetWarTimeScale(8);
    RunUntil([war] { return war->IsReplayAtEnd(); }, 3000, "the replay's end");
    Frames(1);
    EXPECT_TRUE(shown("RestartIcon"));
    EXPECT_FALSE(shown("PlayIcon"));

    // Reaching the end does not close the replay: the bar offers a restart, and the war is left by
    // quitting.
    war->QuitWar();
    BackToMenu();
    EXPECT_EQ(progress::UserInfos::Instance().SerializeAllInfos(), userBefore) << "the tutorial still ahead";
    EXPECT_EQ(Progress(), before) << "a replay pays nothing";
}

}  // namespace
}  // namespace screens_test
