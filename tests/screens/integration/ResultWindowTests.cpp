// The result window over battles fought to their end by the game's own managers: which banner
// and button group show, where the rows of result items stand, and what each item says of its
// formation (reward, dead mark, level); and the gold and gem labels that count up.
#include <string>
#include <vector>

#include "../BattleScreensFixture.h"
#include "battle/Formation.h"
#include "battle/WarResult.h"
#include "battle/WarUtils.h"
#include "data/FormationData.h"
#include "platform/model/Animation.h"
#include "platform/ui/UILabel.h"
#include "screens/war/CountUpDispCtrl.h"
#include "screens/war/WarResultItemCtrl.h"

namespace screens_test {
namespace {

using battle::PlayerWarResultType;
using screens::WarResultItemCtrl;

// Puts battles through the result window and reads back what the player would see, then does the
// same for the currency labels. Three of the four window tests load a battle, tick it to its end
// and hand the result to ShowResult; the layout test skips the fighting and just names a result.
// ShownItems and Stunned then read the item rows, where hidden children are left out. The count-up
// tests need no window: they change the shared UGCInfos record, to which the displays listen, and
// follow the label frame by frame. That record outlives a display, so each of them first brings
// its balance to a known amount.
std::vector<WarResultItemCtrl*> ShownItems(const platform::SceneObject& root) {
    std::vector<WarResultItemCtrl*> items;
    for (platform::SceneObject* child : root.Children())
        if (child->ActiveSelf()) items.push_back(child->GetComponent<WarResultItemCtrl>());
    return items;
}

// The model plays its kind's stun clip ("CMD_ARCHER_1_STUN") and nothing else.
bool Stunned(const WarResultItemCtrl& item) {
    platform::SceneObject* model = item.CMDModel();
    auto* player = model->GetComponent<platform::Animation>();
    const std::string stun = model->Name() + WarResultItemCtrl::STUN_CLIP_SUFFIX;
    // A model with no animation player, or whose stun clip is not playing, counts as not stunned,
    // and IDLE is not looked at then. Once the stun clip plays, a running IDLE fails the test from
    // in here while the answer is still true.
    if (player == nullptr || !player->IsPlaying(stun)) return false;
    EXPECT_FALSE(player->IsPlaying("IDLE")) << model->Name();
    return true;
}

class ResultWindowTest : public BattleScreensTest {
protected:
    // The caller names the result and the battle type; nothing here compares them with the battle
    // that was fought. A missing window is thrown because gtest's fatal assertions need a function
    // that returns void. The result is set before the window is shown, and a frame runs before the
    // caller reads it.
    screens::UIWarResult* ShowResult(PlayerWarResultType result, int32_t battleType) {
        auto* wnd = dynamic_cast<screens::UIWarResult*>(manager->CreateWindow("UIWarResult"));
        if (wnd == nullptr) throw std::runtime_error("no result window");
        wnd->SetWarResult(result, battleType);
        manager->ShowWindow(wnd);
        engine->RunFrame();
        return wnd;
    }
};

TEST_F(ResultWindowTest, FourOwnFormationsBringTheReviewButtonsAndRowsAreCentred) {
    // Own formations -> review group shown.
    for (const auto& [mine, review] :
         {std::pair{3, false}, std::pair{4, true}, std::pair{9, true}, std::pair{1, false}}) {
        SCOPED_TRACE(mine);
        LoadBattle(mine, 2);
        // The battle has not been ticked; DRAW is simply passed in, since buttons and rows are the
        // subject here. The counts 3 and 4 stand on either side of the switch to the review
        // buttons.
        auto* wnd = ShowResult(PlayerWarResultType::DRAW, 0);
        EXPECT_EQ(wnd->ReviewBtnsRoot()->ActiveSelf(), review);
        EXPECT_EQ(wnd->NormalBtnsRoot()->ActiveSelf(), !review);
        EXPECT_FALSE(wnd->AmazoneBtnsRoot()->ActiveSelf());

        const auto items = ShownItems(*wnd->MyItemsRoot());
        ASSERT_EQ(items.size(), static_cast<size_t>(mine));
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i]->IdIndex(), static_cast<int32_t>(i));
            const float x = items[i]->GetTransform().LocalPosition().x;
            // The row is centred on 0 with one item width between neighbours. Four items stand at
            // -1.5, -0.5, 0.5 and 1.5 widths, three at -1, 0 and 1, and a single one at 0.
            EXPECT_FLOAT_EQ(x, wnd->ItemSize() * (static_cast<float>(i) - (mine - 1) / 2.0f));
        }
        const auto enemies = ShownItems(*wnd->EnemyItemsRoot());
        ASSERT_EQ(enemies.size(), 2u);
        EXPECT_FLOAT_EQ(enemies[0]->GetTransform().LocalPosition().x, -wnd->ItemSize() / 2);
        EXPECT_FLOAT_EQ(enemies[1]->GetTransform().LocalPosition().x, wnd->ItemSize() / 2);
        // The next round loads another battle, so the window goes first, a frame runs, and the
        // driver of the old battle is released last.
        manager->ClearAllUIWindows();
        engine->RunFrame();
        driver.reset();
    }
}

TEST_F(ResultWindowTest, InADrawSurvivorsShowNeitherMoneyNorTheDeadMark) {
    // Three own formations of level 2 against two of level 5, with levels counted from 0.
    LoadBattle(3, 2, 2, 5);
    TickUntilResult();
    ASSERT_EQ(driver->Snapshot().playerWarResult, PlayerWarResultType::DRAW);
    auto* wnd = ShowResult(PlayerWarResultType::DRAW, 0);
    EXPECT_TRUE(wnd->DrawRoot()->ActiveSelf());
    EXPECT_FALSE(wnd->VictoryRoot()->ActiveSelf());
    EXPECT_FALSE(wnd->DefeatRoot()->ActiveSelf());
    auto items = ShownItems(*wnd->MyItemsRoot());
    for (WarResultItemCtrl* item : ShownItems(*wnd->EnemyItemsRoot())) items.push_back(item);
    ASSERT_EQ(items.size(), 5u);
    for (WarResultItemCtrl* item : items) {
        SCOPED_TRACE(item->Object().Name());
        EXPECT_FALSE(item->MoneyRoot()->ActiveSelf());
        EXPECT_FALSE(item->DeadObj()->ActiveSelf());
        EXPECT_FALSE(Stunned(*item));
        // The label shows the level plus one: 2 reads "3" on the own side and 5 reads "6" on the
        // enemy's.
        EXPECT_EQ(item->CMDLevel()->Text(), item->IsMe() ? "3" : "6");
    }
}

TEST_F(ResultWindowTest, AWonBattlePaysForEveryEnemyFormationAndForOwnSurvivors) {
    // Nine strong formations against three weak ones, both sides played by their side AIs.
    LoadBattle(9, 3, 8, 0, true);
    TickUntilResult();
    ASSERT_EQ(driver->Snapshot().playerWarResult, PlayerWarResultType::WIN);
    auto* wnd = ShowResult(PlayerWarResultType::WIN, battle::WarResult::WAR_BATTLE_TYPE_NORMAL);
    EXPECT_TRUE(wnd->VictoryRoot()->ActiveSelf());
    EXPECT_TRUE(wnd->TrophysRoot()->ActiveSelf()) << "a trophy in a normal battle";

    // The enemies were loaded at level 0, so their coin reward is entry 0 of the table.
    const std::string enemyReward =
        "+ " + std::to_string(battle::WarUtils::COINS_REWARDS_REFS_LEVELS[0].GetVal());
    for (WarResultItemCtrl* item : ShownItems(*wnd->EnemyItemsRoot())) {
        EXPECT_TRUE(item->DeadObj()->ActiveSelf());
        EXPECT_TRUE(Stunned(*item));
        EXPECT_TRUE(item->MoneyRoot()->ActiveSelf());
        EXPECT_EQ(item->MoneyLbl()->Text(), enemyReward);
    }
    // Own survivors earn from the diamond table instead, at entry 8 for their level 8, which the
    // label shows as "9".
    const std::string ownReward =
        "+ " + std::to_string(battle::WarUtils::DIAMONDS_REWARDS_REFS_LEVELS[8].GetVal());
    int32_t fallen = 0;
    for (WarResultItemCtrl* item : ShownItems(*wnd->MyItemsRoot())) {
        // A won battle may still have cost own formations. The formation itself says whether it
        // ended, and the dead mark and the reward must then be opposites.
        const bool ended = MyItem(item->IdIndex()).Form()->IsEnd();
        fallen += ended;
        EXPECT_EQ(item->DeadObj()->ActiveSelf(), ended);
        EXPECT_EQ(item->MoneyRoot()->ActiveSelf(), !ended);
        if (!ended) {
            EXPECT_EQ(item->MoneyLbl()->Text(), ownReward);
        }
        EXPECT_EQ(item->CMDLevel()->Text(), "9");
        EXPECT_TRUE(item->CMDLevel()->Gradient()) << "levels above 8 in the gradient";
    }
    // The count goes into the test report and is not checked; it tells whether the branch for
    // fallen own formations was reached in this run.
    RecordProperty("ownFallen", fallen);

    // In a campaign battle the same win brings no trophy.
    manager->ClearAllUIWindows();
    engine->RunFrame();
    // The same finished battle is shown again without another tick, so the battle type is all that
    // differs.
    wnd = ShowResult(PlayerWarResultType::WIN, battle::WarResult::WAR_BATTLE_TYPE_CAMPAIGN);
    EXPECT_TRUE(wnd->VictoryRoot()->ActiveSelf());
    EXPECT_FALSE(wnd->TrophysRoot()->ActiveSelf());
}

TEST_F(ResultWindowTest, ALostBattlePaysOnlyForTheEnemiesDestroyedAndMarksEveryOwnFormation) {
    LoadBattle(2, 6, 0, 8, true);
    TickUntilResult();
    ASSERT_EQ(driver->Snapshot().playerWarResult, PlayerWarResultType::LOSE);
    auto* wnd = ShowResult(PlayerWarResultType::LOSE, 0);
    EXPECT_TRUE(wnd->DefeatRoot()->ActiveSelf());
    for (WarResultItemCtrl* item : ShownItems(*wnd->MyItemsRoot())) {
        EXPECT_TRUE(item->DeadObj()->ActiveSelf());
        EXPECT_FALSE(item->MoneyRoot()->ActiveSelf());
    }
    for (WarResultItemCtrl* item : ShownItems(*wnd->EnemyItemsRoot())) {
        const battle::Formation* formation =
            battle::PlayerItemManager::Instance().GetPlayerItem(1, item->IdIndex())->Form();
        // The enemy won but may have lost formations on the way. On this side the reward goes with
        // the dead mark, the reverse of the rule for own formations.
        const bool ended = formation->IsEnd();
        EXPECT_EQ(item->DeadObj()->ActiveSelf(), ended);
        EXPECT_EQ(item->MoneyRoot()->ActiveSelf(), ended);
    }
}

// A label with a count-up display, made in code like a template would.
template <class Ctrl>
struct CountUpLabel {
    // The display is not handed its label, so the label is put on the same object before it. The
    // scene creates the object; this struct keeps a reference and destroys nothing.
    CountUpLabel(platform::SceneManager& scene) : object(scene.CreateObject("Count")) {
        label = &object.AddComponent<platform::UILabel>();
        ctrl = &object.AddComponent<Ctrl>();
    }
    platform::SceneObject& object;
    platform::UILabel* label;
    Ctrl* ctrl;
};

TEST_F(BattleScreensTest, AGoldDisplayOf25Counts0Then3To24Then25OnConsecutiveFramesAfterTheDelay) {
    // Adding the difference, which may be negative, gives exactly 25 whatever the record held.
    progress::UGCInfos::Instance().AddGold(25 - progress::UGCInfos::Instance().GetGold());
    ASSERT_EQ(progress::UGCInfos::Instance().GetGold(), 25);
    CountUpLabel<screens::GoldDispCtrl> count(Scene());
    std::vector<std::string> texts;
    for (int frame = 0; frame < 60; ++frame) {
        engine->RunFrame();
        texts.push_back(count.label->Text());
    }
    // Frames of 1/60 s: "0" until 0.4 s have passed, then one step a frame.
    size_t first = 0;
    while (first < texts.size() && texts[first] == "0") ++first;
    // 0.4 s is 24 frames, and the tolerance of one and a half frames lets 23, 24 or 25 of them
    // show "0".
    EXPECT_NEAR(static_cast<float>(first) / 60.0f, 0.4f, 1.5f / 60.0f);
    // Steps of 3 reach 24 after eight frames; the ninth would give 27 and is held at the target of
    // 25.
    const std::vector<std::string> steps = {"3", "6", "9", "12", "15", "18", "21", "24", "25"};
    // Guards the indexing below, and leaves at least one frame after "25" to show that the label
    // stays there.
    ASSERT_GE(texts.size(), first + steps.size() + 1);
    for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(texts[first + i], steps[i]) << "frame " << first + i;
    EXPECT_EQ(texts.back(), "25");
    EXPECT_FALSE(count.ctrl->IsPlaying());

    // A change of gold counts again from 0.
    progress::UGCInfos::Instance().AddGold(5);
    // No frame has run since the gold was added, so the restart happens within AddGold itself.
    EXPECT_EQ(count.label->Text(), "0");
    EXPECT_EQ(count.ctrl->TargetDisp(), 30);
    EXPECT_EQ(count.ctrl->Step(), 3);
    EXPECT_TRUE(count.ctrl->IsPlaying());
}

TEST_F(BattleScreensTest, ADisplayOfNothingShowsZeroAndStopsAtTheFirstStep) {
    progress::UGCInfos& record = progress::UGCInfos::Instance();
    record.AddGem(-record.GetGem());
    CountUpLabel<screens::GemDispCtrl> count(Scene());
    engine->RunFrame();
    EXPECT_EQ(count.label->Text(), "0");
    EXPECT_TRUE(count.ctrl->IsPlaying());
    // With the frame above this makes 31 frames, a little over 0.5 s, which is past the 0.4 s
    // delay. The first step then finds the target of 0 already reached.
    Frames(30);
    EXPECT_EQ(count.label->Text(), "0");
    EXPECT_FALSE(count.ctrl->IsPlaying());
    // Gold is not its currency; gems are.
    record.AddGold(40);
    EXPECT_FALSE(count.ctrl->IsPlaying());
    record.AddGem(7);
    EXPECT_TRUE(count.ctrl->IsPlaying());
    count.object.SetActive(false);
    record.AddGem(1);
    // The record now holds 8, but the target stays at the 7 it had when the object was switched
    // off.
    EXPECT_EQ(count.ctrl->TargetDisp(), 7) << "not listening while inactive";
}

}  // namespace
}  // namespace screens_test
