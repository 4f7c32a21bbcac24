// The battle screen over a battle of the game's own managers: the clock, the opponent's name,
// the war-target hint of the first two battles, and the formation panel driven by taps on its
// buttons. The test forwards the selection events to the window as the war lifecycle does.
#include <map>

#include "../BattleScreensFixture.h"
#include "battle/Formation.h"
#include "battle/WarBase.h"
#include "battle/WarScene.h"
#include "battle/hooks/CommandItemHooks.h"
#include "data/EnumNames.h"
#include "data/FormationData.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UIWidget.h"
#include "presentation/ColorManager.h"
#include "presentation/PresentationHooks.h"
#include "presentation/TutorialMarkers.h"
#include "presentation/WarTutorialPrefCtrl.h"
#include "screens/war/FormationPanelCtrl.h"

namespace screens_test {
namespace {

using battle::PlayerItem_Formation;
using progress::TutorialStep;

// What the war lifecycle does with the selection events while the war plays.
struct SelectionForwarder {
    // From here on, selecting a formation item opens the panel and unselecting closes it, through
    // the bus. The window is held by reference, so create the forwarder after the window and let
    // it go first.
    explicit SelectionForwarder(screens::UIWar& war) : war(war) {
        auto& bus = core::ClientEventManager::Instance();
        bus.Register(core::ClientEvent::CE_FORM_ITEM_SELECTED, Selected());
        bus.Register(core::ClientEvent::CE_FORM_ITEM_UNSELECTED, Unselected());
    }
    // The bus is shared and outlives this object, and its callbacks point here. Without
    // unregistering, a selection in a later test would call into a destroyed forwarder.
    ~SelectionForwarder() {
        auto& bus = core::ClientEventManager::Instance();
        bus.Unregister(core::ClientEvent::CE_FORM_ITEM_SELECTED, Selected());
        bus.Unregister(core::ClientEvent::CE_FORM_ITEM_UNSELECTED, Unselected());
    }
    // Register and Unregister are each handed a freshly made callback, so the bus has to match
    // them by object and method rather than by identity.
    core::ClientEventCallback Selected() { return {this, &SelectionForwarder::OnSelected}; }
    core::ClientEventCallback Unselected() { return {this, &SelectionForwarder::OnUnselected}; }
    // The event's argument is the selected item, and As has to name the type that was sent.
    void OnSelected(core::EventArg arg) { war.ShowFormPanel(arg.As<PlayerItem_Formation>()); }
    void OnUnselected(core::EventArg) { war.HideFormPanel(); }
    screens::UIWar& war;
};

// Compares with a small tolerance because the channels are floats; alpha is left out, so fading
// does not affect the result.
bool SameColor(const platform::Color& a, const platform::Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f;
}

TEST_F(BattleScreensTest, TheClockTurnsRedWithThirtySecondsLeftAndStaysRedToTheEnd) {
    // The battle lasts 1050 ticks and the clock starts at 210 s, so five ticks make one second.
    // The tick numbers below follow from that.
    LoadBattle(1, 1);
    auto* war = ShowWarScreen();
    EXPECT_EQ(war->ClockLbl()->Text(), "3:30");
    EXPECT_FALSE(war->IsClockRed());
    EXPECT_EQ(war->OpponentNameLbl()->Text(), "OPPONENT");

    struct Seen {
        std::string text;
        bool red;
    };
    std::map<int32_t, Seen> seen;
    // The war's last tick step refreshes the battle screen; this only looks.
    driver->onTickDone = [&](int32_t tick) {
        seen[tick] = {war->ClockLbl()->Text(),
                      SameColor(war->ClockLbl()->GetColor(), screens::UIWar::RED_CLOCK_COLOR)};
    };
    TickUntilResult();
    ASSERT_EQ(driver->CompletedTick(), 1050) << "two armies without orders stand until the time is up";

    EXPECT_EQ(seen[1].text, "3:30");
    EXPECT_FALSE(seen[1].red);
    // Seconds are rounded up: after 899 ticks 179.8 s have passed and 30.2 s remain, shown as
    // 0:31. Tick 900 is 180 s exactly, so 0:30 and red begin together.
    EXPECT_EQ(seen[899].text, "0:31");
    EXPECT_FALSE(seen[899].red);
    EXPECT_EQ(seen[900].text, "0:30");
    EXPECT_TRUE(seen[900].red);
    for (int32_t tick = 900; tick <= 1050; ++tick) ASSERT_TRUE(seen[tick].red) << "tick " << tick;
    EXPECT_EQ(seen[1050].text, "0:00");
}

TEST_F(BattleScreensTest, TheWarTargetHintShowsInTheFirstTwoBattlesOnly) {
    // Status before the battle -> shown, status after.
    const struct {
        // The counter goes up by one per battle while it is below 2, and the hint shows in just
        // those battles: 0 gives 1, 1 gives 2. At 2 or above the hint stays away and the value is
        // kept, so 5 remains 5.
        int32_t before;
        bool shown;
        int32_t after;
    } cases[] = {{0, true, 1}, {1, true, 2}, {2, false, 2}, {5, false, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        progress::UserInfos& user = progress::UserInfos::Instance();
        // UserInfos is shared, so it is reset for each case; otherwise the steps added below would
        // come on top of the previous case's count.
        user.SetAllDefaultInfos();
        for (int32_t i = 0; i < c.before; ++i) user.IncrTutorialStatus(TutorialStep::WAR_TARGET);
        auto* war = ShowWarScreen();
        EXPECT_EQ(war->WarTargetTutObj()->ActiveSelf(), c.shown);
        EXPECT_EQ(user.GetTutorialStatus(TutorialStep::WAR_TARGET), c.after);

        // A window over the battle screen and back: still the same battle.
        manager->ShowConfirmationWnd("Open the shop?", {});
        engine->RunFrame();
        EXPECT_FALSE(war->IsDisplaying());
        manager->DestroyOnTopWindow();
        engine->RunFrame();
        EXPECT_TRUE(war->IsDisplaying());
        EXPECT_EQ(user.GetTutorialStatus(TutorialStep::WAR_TARGET), c.after) << "counted once per battle";
        // Destroys the battle screen, so the next case gets a new window, which counts as a new
        // battle.
        manager->ClearAllUIWindows();
        engine->RunFrame();
    }
}

TEST_F(BattleScreensTest, ThePanelShowsTheSelectedCommanderAndItsShapeButtonsChangeTheShape) {
    LoadBattle(2, 1);
    // Form() and the commander are used below, so the items have to be deployed first.
    TickUntilResult(1);  // every item deploys in tick 1
    auto* war = ShowWarScreen();
    SelectionForwarder forward(*war);
    screens::FormationPanelCtrl& panel = *war->FormPanelCtrl();
    EXPECT_FALSE(panel.Object().ActiveInHierarchy());

    PlayerItem_Formation& item = MyItem(1);
    const int32_t shape = item.Form()->CurFormationIndex();
    // The selection goes from the item manager over the bus to the forwarder, which calls
    // ShowFormPanel. The panel is not opened by the test itself.
    battle::PlayerItemManager::Instance().OnSelectedPlayerFormationItem(&item);
    engine->RunFrame();
    ASSERT_TRUE(panel.Object().ActiveInHierarchy());
    EXPECT_EQ(panel.CurFormItem(), &item);
    ASSERT_NE(panel.CMDModel(), nullptr);
    EXPECT_EQ(panel.CMDModel()->Name(), data::EnumName(item.FormWarData().BaseData->WBType));
    for (int32_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Buttons and slots complement each other: for the current shape the button is hidden and
        // the slot shown, for the other seven it is the reverse. The shape in use can therefore
        // not be tapped.
        EXPECT_EQ(panel.FormBtnsRoot()->Children()[static_cast<size_t>(i)]->ActiveSelf(), i != shape);
        EXPECT_EQ(panel.FormSlotsRoot()->Children()[static_cast<size_t>(i)]->ActiveSelf(), i == shape);
    }
    EXPECT_FLOAT_EQ(panel.LiveBar()->Value(), 1.0f) << "a commander at full live";

    // Selecting the other formation while the panel is up shows that one's commander.
    PlayerItem_Formation& other = MyItem(0);
    // No unselect is made by the test in between, so the open panel has to swap the item and the
    // model in place.
    battle::PlayerItemManager::Instance().OnSelectedPlayerFormationItem(&other);
    engine->RunFrame();
    EXPECT_EQ(panel.CurFormItem(), &other);
    EXPECT_EQ(panel.CMDModel()->Name(), data::EnumName(other.FormWarData().BaseData->WBType));
    // Back to the first item, since the tap below must act on the formation whose shape was read
    // at the start.
    battle::PlayerItemManager::Instance().OnSelectedPlayerFormationItem(&item);
    engine->RunFrame();

    // A tap on another shape's button: the item unselects (the panel goes) and the next tick
    // applies the shape.
    const int32_t chosen = (shape + 3) % 8;
    Tap(UiPosition(*panel.FormBtnsRoot()->Children()[static_cast<size_t>(chosen)]));
    EXPECT_FALSE(panel.Object().ActiveInHierarchy());
    EXPECT_FALSE(item.IsSelected());
    // The argument is the tick to run up to, so this runs a single tick. The tap has merely given
    // the order; the formation's index is read after the tick that carries it out.
    TickUntilResult(driver->CompletedTick() + 1);
    EXPECT_EQ(item.Form()->CurFormationIndex(), chosen);

    // The close button unselects through the command item manager.
    battle::PlayerItemManager::Instance().OnSelectedPlayerFormationItem(&item);
    engine->RunFrame();
    ASSERT_TRUE(panel.Object().ActiveInHierarchy());
    // Opened again, the panel has to reflect the new shape, so the button just tapped is now the
    // hidden one.
    EXPECT_FALSE(panel.FormBtnsRoot()->Children()[static_cast<size_t>(chosen)]->ActiveSelf());
    Tap(UiPosition(*panel.Object().FindChild("HideBtn")));
    EXPECT_FALSE(panel.Object().ActiveInHierarchy());
    EXPECT_EQ(battle::PlayerItemManager::Instance().CurSelectedPlayerForItem(), nullptr);
}

TEST_F(BattleScreensTest, TheLiveBarTurnsToDangerBelowAThirdAndStaysSoUntilShownAgain) {
    LoadBattle(1, 1);
    TickUntilResult(1);
    auto* war = ShowWarScreen();
    SelectionForwarder forward(*war);
    screens::FormationPanelCtrl& panel = *war->FormPanelCtrl();
    PlayerItem_Formation& item = MyItem(0);
    battle::WarBase& commander = *item.Form()->WB();
    // Read at deployment, before any fighting, so it serves as the commander's full value for the
    // shares below.
    const int32_t full = commander.dynamicAttr.Live;
    // A lambda, so the colour is read anew at each check and not kept from the first.
    auto barColor = [&] {
        return panel.Object().FindChild("LiveBar/Fg")->GetComponent<platform::UIWidget>()->GetColor();
    };

    battle::PlayerItemManager::Instance().OnSelectedPlayerFormationItem(&item);
    engine->RunFrame();
    EXPECT_TRUE(SameColor(barColor(), presentation::ColorManager::LIVE_BAR_SAFE_COLOR));

    // Multiplied before dividing, as 30 / 100 in integers would be 0. The division drops the
    // remainder, so 1005 would give 301, a share just under 0.30; hence the tolerance in the
    // check. The result is below a third, which turns the bar to danger.
    commander.dynamicAttr.Live = full * 30 / 100;
    engine->RunFrame();
    EXPECT_NEAR(panel.LiveBar()->Value(), 0.30f, 0.01f);
    EXPECT_TRUE(panel.IsDangerColor());
    EXPECT_TRUE(SameColor(barColor(), presentation::ColorManager::LIVE_BAR_DANGER_COLOR));

    // The bar's length follows the value back up, but its colour does not: the two are updated by
    // different rules.
    commander.dynamicAttr.Live = full;
    engine->RunFrame();
    EXPECT_FLOAT_EQ(panel.LiveBar()->Value(), 1.0f);
    EXPECT_TRUE(SameColor(barColor(), presentation::ColorManager::LIVE_BAR_DANGER_COLOR))
        << "stays until shown again";

    // Unselecting hides the panel and selecting shows it again, which resets the colour. The live
    // value was full before, so it is the new showing and not the value that brings the safe
    // colour back.
    battle::PlayerItemManager::Instance().UnSelectCurPlayerForItem();
    battle::PlayerItemManager::Instance().OnSelectedPlayerFormationItem(&item);
    engine->RunFrame();
    EXPECT_FALSE(panel.IsDangerColor());
    EXPECT_TRUE(SameColor(barColor(), presentation::ColorManager::LIVE_BAR_SAFE_COLOR));
}

TEST_F(BattleScreensTest, TheFormationHintComesAndGoesWithThePanel) {
    LoadBattle(1, 1);
    TickUntilResult(1);
    auto* war = ShowWarScreen();
    SelectionForwarder forward(*war);
    ASSERT_EQ(battle::CommandItemHooks::Screen(), war) << "the command items' battle screen";
    // Turned on directly, without a selection; the selection and unselection that follow have to
    // clear it again by way of the panel.
    war->ShowFormTutorial();
    EXPECT_TRUE(war->WarFormTutObj()->ActiveSelf());
    battle::PlayerItemManager::Instance().OnSelectedPlayerFormationItem(&MyItem(0));
    battle::PlayerItemManager::Instance().UnSelectCurPlayerForItem();
    EXPECT_FALSE(war->WarFormTutObj()->ActiveSelf());

    // The command items reach the screen through this hook, so it has to be empty once the window
    // is destroyed, or they would call a window that no longer exists.
    manager->DestroyWindow(war);
    engine->RunFrame();
    EXPECT_EQ(battle::CommandItemHooks::Screen(), nullptr) << "gone with the window";
}

TEST_F(BattleScreensTest, TheTutorialMarkerFollowsItsFormationAtItsOwnDepth) {
    // The marker template contains a component from the presentation code, and its type has to be
    // registered before the template can be built.
    presentation::PresentationHooks::RegisterComponentTypes();
    LoadBattle(1, 1);
    TickUntilResult(1);
    PlayerItem_Formation& item = MyItem(0);
    const battle::WarScene& field = *driver->Scene();
    const core::WarPos start = item.Form()->CurPos();
    // 56.5 is the depth the marker is created at. The final check expects it unchanged, while x
    // and y come from the formation's row and column.
    const platform::Vec3 at = field.ConvertScenePosToWorldPos(start.Row, start.Col, 56.5f);
    battle::ITutorialMarker* marker = presentation::TutorialMarkers::Instance().CreateTutorialMarker(
        battle::FormationItemInput::TUT_PREF_PATH, at, platform::Quat(1, 0, 0, 0));
    ASSERT_NE(marker, nullptr) << "the shipped marker template";
    // The interface is enough to lock and destroy the marker; the concrete type is needed to read
    // its transform and its object's id.
    auto* ctrl = dynamic_cast<presentation::WarTutorialPrefCtrl*>(marker);
    ASSERT_NE(ctrl, nullptr);
    const platform::ObjectId id = ctrl->Object().Id();
    marker->LockTarget(item.Form());

    // The order is carried out over the following ticks; 40 of them are 8 s of battle. The
    // formation need not arrive, as the expected position is computed from wherever it stands
    // then.
    item.MoveToPos({start.Row - 6, start.Col - 6});
    TickUntilResult(driver->CompletedTick() + 40);
    // Without movement, a marker that ignores its target would still be at the right place, and
    // the checks below would prove nothing.
    ASSERT_NE(item.Form()->CurPos(), start) << "the formation moved";
    // Ticks move the formation, a frame moves the marker. No tick comes between this frame and
    // reading CurPos, so both refer to the same position.
    engine->RunFrame();
    const core::WarPos now = item.Form()->CurPos();
    const platform::Vec3 expected = field.ConvertScenePosToWorldPos(now.Row, now.Col, 56.5f);
    const platform::Vec3 got = ctrl->GetTransform().Position();
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, 56.5f, 1e-4f);

    // The marker is looked up by its saved id after a frame, since ctrl and marker must not be
    // used once it is destroyed.
    marker->Destroy();
    engine->RunFrame();
    EXPECT_EQ(Scene().Find(id), nullptr);
}

}  // namespace
}  // namespace screens_test
