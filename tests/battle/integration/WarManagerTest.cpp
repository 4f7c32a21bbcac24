// What the war lifecycle asks of the windows in the order of a war: the loading window covers
// the scene change and goes when play starts, the battle screen is made while loading, shown at
// its end, refreshed every tick, opens and closes the formation panel with the selection (and
// the field grid with it), and goes when the ending starts; the result window follows 2.5 s
// later; the war's end saves the user record and goes back to the main menu through the loading
// window. Also: the war time scale takes only the speed button's values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/WarGlobalAIs.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerItem_Formation.h"
#include "battle/TickManager.h"
#include "battle/hooks/IWarScreen.h"
#include "battle/war/WarHooks.h"
#include "battle/war/WarManager.h"
#include "core/FSMState.h"
#include "platform/EngineRandom.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "presentation/WarSceneBuilder.h"
#include "support/BattleDriver.h"
#include "support/StandInWarRecords.h"

namespace {

using battle::WarManager;
using core::FSMState;
using testsupport::BattleDriver;

// Stands in for the battle screen. It draws nothing and keeps only what a test can compare: counts
// for refreshes and hides, and the item pointers of every panel opening, in order.
class RecordingScreen final : public battle::IWarScreen {
public:
    void ShowFormTutorial() override {}
    void HideFormTutorial() override {}
    void UpdateWarInfos() override { ++infoUpdates; }
    void ShowFormPanel(battle::PlayerItem_Formation* item) override { panelItems.push_back(item); }
    void HideFormPanel() override { ++panelHides; }
    int32_t infoUpdates = 0;
    std::vector<battle::PlayerItem_Formation*> panelItems;
    int32_t panelHides = 0;
};

// Writes each window request as text into one list, so a test can compare the whole order with a
// single vector. The screen it hands out is its own member, so destroying it is only logged and
// the pointer stays valid for comparison afterwards.
class RecordingScreens final : public battle::IWarScreens {
public:
    void OpenLoading(std::string_view desc, std::function<void()> onReady) override {
        calls.push_back("open loading \"" + std::string(desc) + "\"");
        loadingOpen = true;
        // Runs the callback at once, inside the call, so the war never waits for a loading window
        // to finish opening.
        onReady();
    }
    void CloseLoading() override {
        calls.push_back("close loading");
        loadingOpen = false;
    }
    battle::IWarScreen* CreateWarScreen() override {
        calls.push_back("create war screen");
        return &screen;
    }
    void ShowWarScreen(battle::IWarScreen* shown) override {
        // Comparing the address makes a wrong or null screen appear as different text in the log,
        // which fails the order check.
        calls.push_back(shown == &screen ? "show war screen" : "show another screen");
    }
    void DestroyWarScreen(battle::IWarScreen* destroyed) override {
        calls.push_back(destroyed == &screen ? "destroy war screen" : "destroy another screen");
    }
    void ShowWarResult() override { calls.push_back("show result"); }
    void ShowReplayBar() override { calls.push_back("show replay bar"); }
    void CloseReplayBar() override { calls.push_back("close replay bar"); }

    RecordingScreen screen;
    std::vector<std::string> calls;
    bool loadingOpen = false;
};

class WarManagerTest : public ::testing::Test {
protected:
    // A skip returns from here before anything is installed. TearDown still runs after it, and
    // copes because resetting an empty engine pointer does nothing.
    void SetUp() override {
        if (!std::getenv("GAME_RESOURCES")) GTEST_SKIP() << "GAME_RESOURCES is not set";
        BattleDriver::LoadTables();
        records.playerArmy = BattleDriver::Army(3, 4, 0, 0);
        records.opponentArmy = BattleDriver::Army(2, 0, 4, 0);
        // The hooks get the addresses of fixture members, so TearDown must take them out again
        // before the fixture dies.
        battle::WarHooks::InstallRecords(&records);
        battle::WarHooks::InstallSideAIs(&sideAIs);
        battle::WarHooks::InstallScreens(&screens);
        platform::EngineConfig config;
        config.backend = platform::BackendChoice::Null;
        config.fixedStep = 1.0f / 30.0f;
        engine = std::make_unique<platform::Engine>(config);
        presentation::WarSceneBuilder::Register(engine->Scene());
        // The war ends by going to this scene, so the name must be registered. Its builder can be
        // empty because the test asks only for the active scene's name.
        engine->Scene().RegisterScene(std::string(WarManager::MAIN_MENU_SCENE_NAME),
                                      [](platform::SceneManager&) {});
        // A fixed seed gives the engine's random numbers the same start in every run.
        platform::EngineRandom::SeedAll(3);
    }
    // The engine goes first, while the hooks still point at live objects, so whatever its
    // destruction asks of them can still be answered.
    void TearDown() override {
        engine.reset();
        battle::WarHooks::InstallScreens(nullptr);
        battle::WarHooks::InstallSideAIs(nullptr);
        battle::WarHooks::InstallRecords(nullptr);
    }
    // Asks the condition before each frame, so one that already holds costs no frame. With
    // maxFrames 10 it is asked after 0 to 9 frames, and one that first holds after the tenth
    // counts as not reached. The return type must be void because FAIL() returns from the
    // function.
    void RunUntil(const std::function<bool()>& done, int32_t maxFrames, const char* what) {
        for (int32_t frame = 0; frame < maxFrames; ++frame) {
            if (done()) return;
            engine->RunFrame();
        }
        FAIL() << "never reached: " << what;
    }
    // The null test is needed because there is no instance outside the war scene, which the first
    // test checks after its return to the menu.
    static bool InState(FSMState state) {
        return WarManager::Instance() != nullptr && WarManager::Instance()->State() == state;
    }

    testsupport::StandInWarRecords records;
    ai::WarGlobalAIs sideAIs;
    RecordingScreens screens;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(WarManagerTest, TheWindowsComeAndGoInTheOrderOfTheWar) {
    WarManager::OpenWarScene(WarManager::WAR_BATTLE_TYPE_CAMPAIGN);
    RunUntil([] { return InState(FSMState::WAR_PLAY); }, 100, "play");
    WarManager& war = *WarManager::Instance();
    EXPECT_EQ(war.BattleType(), WarManager::WAR_BATTLE_TYPE_CAMPAIGN);
    EXPECT_EQ(records.matchedBattleType, WarManager::WAR_BATTLE_TYPE_CAMPAIGN);
    // Comparing the full list also proves that nothing else was asked for, and that the loading
    // window closes only after the battle screen is shown.
    EXPECT_EQ(screens.calls,
              (std::vector<std::string>{"open loading \"SEARCHING OPPONENT ...\"", "create war screen",
                                        "show war screen", "close loading"}));
    EXPECT_EQ(war.UIWarWnd(), &screens.screen);

    RunUntil([] { return battle::TickManager::Instance().CurTick() >= 3; }, 100, "tick 3");
    // Two refreshes are enough at tick 3, so the check holds whether or not the last step of tick
    // 3 itself has run.
    EXPECT_GE(screens.screen.infoUpdates, 2) << "refreshed in the last step of every tick";

    // Selecting one of the player's formations opens its panel and the field grid.
    platform::SceneObject* fieldObj = war.WarFieldObj;
    ASSERT_NE(fieldObj, nullptr);
    EXPECT_FALSE(fieldObj->ActiveSelf());
    auto& items = battle::PlayerItemManager::Instance();
    battle::PlayerItem_Formation* mine = items.GetPlayerItem(0, 1);
    // Calls the item manager directly, in place of a tap, so no input or camera is involved.
    items.OnSelectedPlayerFormationItem(mine);
    ASSERT_EQ(screens.screen.panelItems, std::vector<battle::PlayerItem_Formation*>{mine});
    EXPECT_TRUE(fieldObj->ActiveSelf());
    items.UnSelectCurPlayerForItem();
    EXPECT_EQ(screens.screen.panelHides, 1);
    EXPECT_FALSE(fieldObj->ActiveSelf());

    // Emptied so that the next comparisons hold only what is asked from here to the end of the
    // war.
    screens.calls.clear();
    // The limit is only a guard against a war without end: 40000 frames of 1/30 s are about 22
    // minutes.
    RunUntil([] { return InState(FSMState::WAR_GOING_TO_END); }, 40000, "the result");
    // The exact list shows that the result window has not opened yet, although the ending has
    // started.
    EXPECT_EQ(screens.calls, std::vector<std::string>{"destroy war screen"});
    EXPECT_EQ(war.UIWarWnd(), nullptr);
    EXPECT_EQ(records.matchResults.size(), 1u) << "the result is paid once, when the ending starts";
    EXPECT_EQ(records.resultSaves, 1);
    // The 2.5 s before the result window are 75 frames of 1/30 s, so 100 leaves some room.
    RunUntil([] { return InState(FSMState::WAR_RESULT); }, 100, "the result window");
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"destroy war screen", "show result"}));

    war.QuitWar();
    EXPECT_EQ(records.userSaves, 1);
    // Still one result: quitting saves the user record but does not pay the match a second time.
    EXPECT_EQ(records.matchResults.size(), 1u);
    EXPECT_EQ(screens.calls.back(), "open loading \"\"") << "back to the menu through the loading window";
    RunUntil([this] { return engine->Scene().ActiveSceneName() == WarManager::MAIN_MENU_SCENE_NAME; }, 10,
             "the main menu");
    // With the menu active the war has no instance any more, so the war reference taken above must
    // not be used from here on.
    EXPECT_EQ(WarManager::Instance(), nullptr);
}

TEST_F(WarManagerTest, TheWarTimeScaleIsOneTwoOrFour) {
    WarManager::OpenWarScene(WarManager::WAR_BATTLE_TYPE_NORMAL);
    RunUntil([] { return InState(FSMState::WAR_PLAY); }, 100, "play");
    WarManager& war = *WarManager::Instance();
    for (int32_t scale : {1, 2, 4}) {
        war.SetWarTimeScale(scale);
        EXPECT_EQ(war.WarTimeScale(), scale);
    }
    // Covers zero, a negative number, a gap between two accepted values and the next doubling.
    for (int32_t scale : {0, 3, 8, -1})
        EXPECT_THROW(war.SetWarTimeScale(scale), std::invalid_argument) << scale;
    // 4 was the last accepted value, so this shows that the refused calls changed nothing.
    EXPECT_EQ(war.WarTimeScale(), 4);

    // Paused, nothing of the war moves: no tick, no war time.
    war.SetWarPaused(true);
    // Both values are read after pausing, so the 60 frames below, two seconds at 1/30 s each, must
    // leave them exactly equal.
    const int32_t tick = battle::TickManager::Instance().CurTick();
    const float warTime = battle::TickManager::Instance().WarTime();
    for (int32_t frame = 0; frame < 60; ++frame) engine->RunFrame();
    EXPECT_EQ(battle::TickManager::Instance().CurTick(), tick);
    EXPECT_EQ(battle::TickManager::Instance().WarTime(), warTime);
    war.SetWarPaused(false);
    // One frame is enough to move the war time but need not complete a tick, so only the time is
    // checked.
    engine->RunFrame();
    EXPECT_GT(battle::TickManager::Instance().WarTime(), warTime);
}

}  // namespace
