// The main menu from its real templates: which army cards are usable, locked or up for
// recruiting (and that a recruit refreshes them), what a commander card shows, the campaign's
// progress, the trophy task and tutorial marks, the parade's geometry, and the scene taking over
// from the loading screen.
#include <cmath>

#include "MainMenuFixture.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"
#include "presentation/ColorManager.h"
#include "presentation/UnitTexAnimController.h"
#include "presentation/UnitTexAnimManager.h"
#include "progress/StoreUtils.h"
#include "screens/LoadingController.h"
#include "screens/mainmenu/MainPageLockedSlotCtrl.h"
#include "screens/mainmenu/MainPageSlotCtrl.h"
#include "screens/mainmenu/WarSceneSelectController.h"
#include "support/PresentationTables.h"

namespace screens_test {
namespace {

using screens::MainPageLockedSlotCtrl;
using screens::MainPageSlotCtrl;
using screens::UIWarSceneSelect;
using screens::WarSceneSelectController;

// Item k in both lists stands for army slot k + 1, because slot 0 is the leader's card and lies
// outside them. The component is used unchecked, so the item must carry one.
const MainPageLockedSlotCtrl& Locked(const UIWarSceneSelect& wnd, int k) {
    return *wnd.LockedSlotItems()[static_cast<size_t>(k)]->GetComponent<MainPageLockedSlotCtrl>();
}
MainPageSlotCtrl& Usable(const UIWarSceneSelect& wnd, int k) {
    return *wnd.SlotItems()[static_cast<size_t>(k)]->GetComponent<MainPageSlotCtrl>();
}

TEST_F(MainMenuTest, TwoUnlockedSlotsShowSlotOneTheRecruitButtonOnSlotTwoAndLocksBeyond) {
    UIWarSceneSelect& wnd = OpenMainWindow();
    ASSERT_EQ(wnd.SlotItems().size(), 8u);
    // Each army slot has a usable and a locked item, and exactly one of the two shows. Among the
    // locked ones the recruit button belongs to the next slot to open, army slot 2; the rest show
    // the lock.
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE("slot item " + std::to_string(k) + " (army slot " + std::to_string(k + 1) + ")");
        EXPECT_EQ(wnd.SlotItems()[k]->ActiveSelf(), k == 0);
        EXPECT_EQ(wnd.LockedSlotItems()[k]->ActiveSelf(), k != 0);
        if (k == 0) continue;
        const MainPageLockedSlotCtrl& locked = Locked(wnd, k);
        EXPECT_EQ(locked.SlotIndex, k + 1);
        EXPECT_EQ(locked.UnlockBtnObj()->ActiveSelf(), k == 1);
        EXPECT_EQ(locked.LockedObj()->ActiveSelf(), k != 1);
    }
    EXPECT_EQ(Locked(wnd, 1).PriceLbl()->Text(), "450");

    // Recruiting through the button opens army slot 2 and moves the offer to slot 3.
    Record().AddGold(250);
    // The 250 added bring the gold to the price of 450, so recruiting leaves 0. The window is not
    // reopened: its cards must follow the record on their own. The unlocked count of 3 includes
    // the leader's slot 0.
    Tap(UiPosition(*Locked(wnd, 1).UnlockBtnObj()));
    EXPECT_EQ(Record().Dravel().GetUnlockedSlotCount(), 3);
    EXPECT_EQ(Record().GetGold(), 0);
    EXPECT_TRUE(wnd.SlotItems()[1]->ActiveSelf());
    EXPECT_FALSE(wnd.LockedSlotItems()[1]->ActiveSelf());
    EXPECT_TRUE(Locked(wnd, 2).UnlockBtnObj()->ActiveSelf());
    EXPECT_EQ(Locked(wnd, 2).PriceLbl()->Text(), "2,000");
    EXPECT_EQ(Usable(wnd, 1).CMDModel()->Name(), "CMD_ARCHER_1");
}

TEST_F(MainMenuTest, CampaignProgressShowsTheLevelAfterThePassedOnes) {
    struct Case {
        int32_t stored;
        float bar;
        const char* level;
        const char* button;
    };
    // The stored index counts passed levels, and the menu shows the one after: 4 gives level 5 and
    // a bar of 5 / 10. An index past the end is held at the campaign's ten levels, so 15 shows
    // level 10 and a full bar.
    for (const Case& c :
         {Case{4, 0.5f, "5", "Level 5"}, Case{0, 0.1f, "1", "Level 1"}, Case{15, 1.0f, "10", "Level 10"}}) {
        SCOPED_TRACE("stored level index " + std::to_string(c.stored));
        // Written before the window opens, which is when the progress is read.
        progress::GameUser::Storage().SetInt(progress::GameUser::GAME_USER_CUR_LEVEL_PREFS_KEY, c.stored);
        UIWarSceneSelect& wnd = OpenMainWindow();
        EXPECT_FLOAT_EQ(wnd.LevelBar()->Value(), c.bar);
        EXPECT_EQ(wnd.LevelLbl()->Text(), c.level);
        EXPECT_EQ(wnd.BtnLevelLbl()->Text(), c.button);
        // The level marker moves with the end of the bar, at the same share of the full width.
        EXPECT_FLOAT_EQ(wnd.CampaignLevelTrans()->GetTransform().LocalPosition().x, c.bar * wnd.LevelWidth());
        // The window goes before the next case opens its own; the reference must not be used after
        // this.
        manager->DestroyWindow(&wnd);
    }
}

TEST_F(MainMenuTest, ACommanderCardShowsItsLevelTheAffordableUpgradeAndFollowsTheSlot) {
    const data::TroopType cmd = Record().Dravel().GetSlotInfosByIndex(1);
    // Commanders are priced in gold or in gems, so the currency is looked up here and the balance
    // steps below work for either.
    const bool gems = progress::StoreUtils::IsPricedInGems(cmd);
    progress::UGCInfos::FormationInfos& entry = Record().GetFormationInfosByType(cmd);
    UIWarSceneSelect& wnd = OpenMainWindow();
    MainPageSlotCtrl& card = Usable(wnd, 0);
    EXPECT_EQ(card.CMDLevel()->Text(), "1");
    EXPECT_FALSE(card.CMDLevel()->Gradient());
    // Kept to check later that upgrading does not rebuild the model.
    platform::SceneObject* model = card.CMDModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Name(), data::EnumName(cmd));
    EXPECT_TRUE(model->IsChildOf(*card.CMDModelRoot()));

    // The tip follows the balance of the commander's own currency.
    const int32_t price = progress::StoreUtils::UpgradePrice(cmd);
    // Adding the difference sets the balance to exactly the price, whatever it was before. Having
    // just enough must show the tip, and one less must hide it.
    if (gems)
        Record().AddGem(price - Record().GetGem());
    else
        Record().AddGold(price - Record().GetGold());
    EXPECT_TRUE(card.UpgradeTipsObj()->ActiveSelf()) << "affordable now";
    if (gems)
        Record().AddGem(-1);
    else
        Record().AddGold(-1);
    EXPECT_FALSE(card.UpgradeTipsObj()->ActiveSelf()) << "one short";

    // At the top level: level 9 with the gradient and never a tip, however rich.
    Record().AddGold(1000000);
    // Both currencies are made plentiful, so a missing tip can come only from the top level. The
    // loop then raises the level index to 8, which the card shows as "9".
    Record().AddGem(1000000);
    while (entry.ForLevelIndex() < 8) entry.IncrForLevel();
    EXPECT_EQ(card.CMDLevel()->Text(), "9");
    EXPECT_TRUE(card.CMDLevel()->Gradient());
    EXPECT_FALSE(card.UpgradeTipsObj()->ActiveSelf());
    EXPECT_EQ(card.CMDModel(), model) << "the same commander keeps its model";

    // Another commander moved into the slot replaces the model at once.
    Record().Dravel().UpdateSlotInfos(1, data::TroopType::CMD_ARCHER_1);
    // After a frame the root must hold one child: the old model is gone, not left beside the new
    // one. The level reads "1" because it belongs to the commander, not to the slot.
    Frames(1);
    ASSERT_NE(card.CMDModel(), nullptr);
    EXPECT_EQ(card.CMDModel()->Name(), "CMD_ARCHER_1");
    EXPECT_EQ(card.CMDModelRoot()->Children().size(), 1u);
    EXPECT_EQ(card.CMDLevel()->Text(), "1");
}

TEST_F(MainMenuTest, TheTrophyTaskIsCheckedAndTheTutorialMarksFollowTheSteps) {
    // Trophies and the tutorial step are set before the window opens, since opening it is what
    // checks the task and chooses the marks.
    for (int i = 0; i < 3; ++i) Record().IncrTrophies();
    User().FinishTutorial(progress::TutorialStep::CMD_DETAILS);
    UIWarSceneSelect& wnd = OpenMainWindow();
    EXPECT_EQ(Record().GetGem(), 10) << "three trophies finish the first task";
    EXPECT_EQ(Record().GetCurTask(), 2);
    EXPECT_FALSE(Record().IsDirty()) << "and the record is saved";
    EXPECT_FALSE(wnd.TaskGemObj()->ActiveSelf()) << "the gem marker belongs to the first task";
    ASSERT_EQ(wnd.Trophies().size(), 6u);
    // The six icons fill from the left: with three trophies won, icons 0 to 2 have the trophy
    // colour and the others the dark one.
    for (size_t k = 0; k < 6; ++k) {
        const platform::Color c = wnd.Trophies()[k]->GetColor();
        const platform::Color want =
            k < 3 ? presentation::ColorManager::TROPHY_COLOR : presentation::ColorManager::COMMON_DARK_COLOR;
        EXPECT_FLOAT_EQ(c.r, want.r) << "trophy " << k;
        EXPECT_FLOAT_EQ(c.b, want.b) << "trophy " << k;
    }
    EXPECT_TRUE(wnd.EnterWarTutObj()->ActiveSelf()) << "details seen, no battle entered yet";

    // The leader's card (army slot 0) points at the commander screens.
    auto* leader = wnd.Object().FindChild("Bottom/Army/Slot_0")->GetComponent<MainPageSlotCtrl>();
    ASSERT_NE(leader, nullptr);
    // The details mark is off because that step is finished. The change mark needs the battle
    // step, which is still open at this point.
    EXPECT_FALSE(leader->CMDDetailsTutObj()->ActiveSelf());
    EXPECT_FALSE(leader->CMDChangeTutObj()->ActiveSelf()) << "the change hint waits for a battle";
    User().FinishTutorial(progress::TutorialStep::ENTER_BATTLE);
    // The window is opened again so that the marks are worked out from the new step. The leader's
    // card belonged to the old window, so it has to be looked up anew.
    manager->DestroyWindow(&wnd);
    UIWarSceneSelect& again = OpenMainWindow();
    leader = again.Object().FindChild("Bottom/Army/Slot_0")->GetComponent<MainPageSlotCtrl>();
    EXPECT_FALSE(again.EnterWarTutObj()->ActiveSelf());
    EXPECT_TRUE(leader->CMDChangeTutObj()->ActiveSelf());
    // The marker shows exactly while the first task is the current one, so it is compared with the
    // task number.
    EXPECT_TRUE(again.TaskGemObj()->ActiveSelf() == (Record().GetCurTask() == 1));
}

TEST_F(MainMenuTest, ThePlayerNameFollowsItsChanges) {
    UIWarSceneSelect& wnd = OpenMainWindow();
    EXPECT_EQ(wnd.PlayerNameLbl()->Text(), User().PlayerName());
    // The label must change at once, without a frame or a reopened window.
    User().SetPlayerName("Aurelia");
    EXPECT_EQ(wnd.PlayerNameLbl()->Text(), "Aurelia");
}

// Supplies a parade controller without the menu scene. Squads are three rows by four columns with
// two empty columns between them, so a new squad starts every six columns. The line's height runs
// from 5 at the left end to 2 at the right. The tests call CreateUnits themselves once these
// fields are set.
class ParadeTest : public MainMenuTest {
protected:
    WarSceneSelectController& Controller(float startX, float endX) {
        auto& ctrl = Scene().CreateObject("Parade").AddComponent<WarSceneSelectController>();
        ctrl.SquadTypeList = {data::TroopType::SWORD, data::TroopType::LONG_BOW};
        ctrl.SquadRows = 3;
        ctrl.SquadCols = 4;
        ctrl.ColsInv = 2;
        ctrl.StartX = startX;
        ctrl.EndX = endX;
        ctrl.StartY_L = 5.0f;
        ctrl.StartY_R = 2.0f;
        ctrl.ZPos = 57.7f;
        return ctrl;
    }
};

TEST_F(ParadeTest, ALineShorterThanOneSquadPeriodMakesNoUnits) {
    // Six columns (4 + 2) of 1.2 need 7.2 units of line; 7.1 gives five columns.
    WarSceneSelectController& ctrl = Controller(-3.0f, 4.1f);
    ctrl.CreateUnits();
    // The line is 4.1 + 3 = 7.1 long, and a squad that does not fit with its gap is left out
    // whole, not cut short.
    EXPECT_TRUE(ctrl.SimpleUnitList().empty());
    Scene().DestroyImmediate(ctrl.Object());
}

TEST_F(ParadeTest, SquadsStandAlongTheLineWithTheirRowsStepped) {
    // This parade does make units with animation controllers, so the presentation tables are
    // loaded first.
    testsupport::LoadPresentationTables();
    // 20 units of line: 16 columns, period 6, two squads of 4 x 3.
    WarSceneSelectController& ctrl = Controller(-10.0f, 10.0f);
    ctrl.CreateUnits();
    const auto& units = ctrl.SimpleUnitList();
    ASSERT_EQ(units.size(), 24u);
    // Squad 1, column 0 is line column 6; its row 2 stands 2.4 lower and 0.18 to the left.
    const auto& first = units[0];
    EXPECT_FLOAT_EQ(first.curPos.x, -10.0f);
    EXPECT_FLOAT_EQ(first.curPos.y, 5.0f);
    // Units are stored squad by squad, then column by column, then row by row. With twelve units
    // to a squad, index 12 + 2 is the second squad's first column, third row.
    const auto& row2 = units[12 + 2];
    EXPECT_NEAR(row2.curPos.x, 6 * 1.2f - 10.0f - 0.18f, 1e-5f);
    // Column 6 of 16 lies 6 / 16 of the way from 5 down to 2, at 3.875; the row step of 2.4 then
    // brings it to 1.475.
    EXPECT_NEAR(row2.curPos.y, 5.0f + (2.0f - 5.0f) * 6.0f / 16.0f - 2.4f, 1e-5f);
    for (const auto& unit : units) EXPECT_FLOAT_EQ(unit.curPos.z, 57.7f);
    // One troop type per squad.
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(units[i].unitTexAnimCtrl->UnitType(), units[0].unitTexAnimCtrl->UnitType());
    // Each squad is compared with its own first unit, so the test does not require the two squads
    // to differ in type.
    for (size_t i = 12; i < 24; ++i)
        EXPECT_EQ(units[i].unitTexAnimCtrl->UnitType(), units[12].unitTexAnimCtrl->UnitType());
    // Destroying the controller must hand back every animation controller its units took, hence
    // the count of zero. The reference is dead from here on.
    Scene().DestroyImmediate(ctrl.Object());
    EXPECT_EQ(presentation::UnitTexAnimManager::Instance().ControllersInUse(), 0)
        << "leaving releases the parade";
}

TEST_F(MainMenuTest, TheSceneTakesOverFromTheLoadingScreenAndAnimatesItsParade) {
    testsupport::LoadPresentationTables();
    // The loading screen is up when the scene loads, and its callback is empty, so it can go only
    // if the new scene takes it down, which also turns input back on.
    screens::LoadingController::Play("", {});
    Frames(1);
    ASSERT_TRUE(screens::LoadingController::IsActiving());
    Scene().LoadSceneNow(WarSceneSelectController::SCENE_NAME);
    Frames(2);
    WarSceneSelectController* ctrl = WarSceneSelectController::Instance();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_FALSE(screens::LoadingController::IsActiving()) << "the loading screen went";
    EXPECT_FALSE(platform::UIEventSystem::Instance().IgnoreAllInput());
    ASSERT_NE(ctrl->MainWnd(), nullptr);
    EXPECT_EQ(manager->TopWindow(), ctrl->MainWnd());
    EXPECT_TRUE(ctrl->MainWnd()->IsDisplaying());
    EXPECT_GT(ctrl->SimpleUnitList().size(), 40u);
    const float before = ctrl->MenuTime();
    Frames(30);
    // Thirty frames advance the menu's clock by half a second, 1/60 s each; the tolerance covers
    // the rounding that adds up.
    EXPECT_NEAR(ctrl->MenuTime() - before, 0.5f, 1e-3f);

    // Another scene ends the menu: its controller goes and so do the parade's controllers.
    Scene().RegisterScene("Elsewhere", [](platform::SceneManager&) {});
    Scene().LoadSceneNow("Elsewhere");
    EXPECT_EQ(WarSceneSelectController::Instance(), nullptr);
    EXPECT_EQ(presentation::UnitTexAnimManager::Instance().ControllersInUse(), 0);
}

}  // namespace
}  // namespace screens_test
