#pragma once
// The battle screens' tests: the screens fixture with the data tables, the formation icons and
// the commander models loaded as the launch loads them, the user and
// progress records at their defaults, and a battle of the game's own managers (the test
// support's driver) that stays loaded until the test ends, so the windows can read its sides
// and command items. The tests stand in for the war lifecycle where it calls the windows.
#include <memory>
#include <optional>

#include "ScreensFixture.h"
#include "battle/PlayerItemManager.h"
#include "battle/TickManager.h"
#include "battle/hooks/CommandItemHooks.h"
#include "core/ClientEventManager.h"
#include "presentation/CMDModelsManager.h"
#include "presentation/IconManager.h"
#include "progress/UGCInfos.h"
#include "progress/UserInfos.h"
#include "screens/WarScreens.h"
#include "screens/war/UIWar.h"
#include "screens/war/UIWarResult.h"
#include "support/BattleDriver.h"

namespace screens_test {

class BattleScreensTest : public ScreensTest {
protected:
    static void SetUpTestSuite() {
        testsupport::BattleDriver::LoadTables();
        // The commanders' portraits are left to whichever test loads them first: the models
        // stand in with an empty picture without them.
        presentation::IconManager::Instance().LoadFormationIcons();
        presentation::CMDModelsManager::Instance().LoadData();
    }
    void SetUp() override {
        ScreensTest::SetUp();
        progress::UserInfos::Instance().SetAllDefaultInfos();
        progress::UGCInfos::Instance().SetAllDefaultInfos();
    }
    void TearDown() override {
        battle::CommandItemHooks::InstallScreen(nullptr);
        driver.reset();
        ScreensTest::TearDown();
    }

    // Loads a battle of `mine` against `theirs` formations at the given level indices; no side
    // plays unless asked, so with no commands both armies stand until the time runs out.
    testsupport::BattleDriver& LoadBattle(int32_t mine, int32_t theirs, int32_t myLevel = 0,
                                          int32_t theirLevel = 0, bool sidesFight = false) {
        testsupport::BattleSetup setup;
        setup.playerArmy = testsupport::BattleDriver::Army(mine, myLevel, 0, 4);
        setup.opponentArmy = testsupport::BattleDriver::Army(theirs, theirLevel, 3, 4);
        setup.headless = true;
        setup.recordDigests = false;
        setup.opponentSideAI = sidesFight;
        setup.playerSideAI = sidesFight;
        setup.startIndex = 17;
        driver = std::make_unique<testsupport::BattleDriver>(std::move(setup));
        driver->Load();
        return *driver;
    }
    // Ticks until the war has a result (or `lastTick` is done); the battle stays loaded.
    void TickUntilResult(int32_t lastTick = 1 << 30) {
        while (driver->CompletedTick() < lastTick && driver->Tick()) {
        }
    }

    template <class T>
    T* ShowWindow(std::string_view name) {
        T* wnd = manager->CreateAndShowWindow<T>(name);
        if (wnd == nullptr) throw std::runtime_error("no window " + std::string(name));
        engine->RunFrame();
        return wnd;
    }
    // The battle screen shown and made the command items' screen, as the war lifecycle does.
    screens::UIWar* ShowWarScreen() {
        auto* war = ShowWindow<screens::UIWar>(screens::WarScreens::WAR_WND_NAME);
        battle::CommandItemHooks::InstallScreen(war);
        return war;
    }

    battle::PlayerItem_Formation& MyItem(int32_t index) {
        return *battle::PlayerItemManager::Instance().GetPlayerItem(0, index);
    }

    std::unique_ptr<testsupport::BattleDriver> driver;
};

}  // namespace screens_test
