// What the records, the store and the advert manager get from the screens: the refusal dialog
// opening the store, the store's offer, the no-advert dialog, the full-screen advert window
// (countdown, a skip button that works while all input is off, pay-out on completion), and
// the dialog about an unreadable stored record.
#include <filesystem>
#include <fstream>

#include "ScreensFixture.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISprite.h"
#include "progress/AdsManager.h"
#include "progress/StoreUtils.h"
#include "progress/UGCInfos.h"
#include "screens/AdvertWindowView.h"
#include "screens/CurrencyLblCtrl.h"
#include "screens/MsgItemCtrl.h"
#include "screens/ProgressUiHook.h"
#include "screens/SysMsgRoot.h"
#include "screens/UIAdvert.h"
#include "screens/UIConfirmation.h"
#include "screens/UIStore.h"

namespace screens_test {
namespace {

using screens::UIConfirmation;

// Members are built top to bottom and destroyed bottom to top: the record takes the bus, the view
// takes the service, and the advert manager, made by StartAdverts, takes both service and record.
// Keep the order when adding a member. The record here is the fixture's own and is not the one
// UGCInfos::Instance() returns.
class StoreAndAdverts : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        // The service reaches its window through this view, so it has to be set before a test
        // starts an advert; AdvertWindow() then reads the window back from the same view.
        service.SetView(&view);
    }
    void TearDown() override {
        // The manager holds on to the service and the record, and its dialogs and messages belong
        // to the screens, so it goes before the base fixture takes those down.
        ads.reset();
        ScreensTest::TearDown();
    }
    // An advert manager on a service of its own, with one gold placement.
    void StartAdverts(bool available) {
        platform::AdvertConfig config;
        config.gameId = "test-game";
        // The tests rest on two of these numbers: 5.0 is the length in seconds that the countdown
        // starts from, and 3.0 is the time after which the skip button works. The flag decides
        // whether a show request starts an advert or fails.
        config.placements.push_back(
            {std::string(progress::AdsManager::GOLD_PLACEMENT_ID), available, 0.0f, 5.0f, 3.0f, -1.0f});
        ads = std::make_unique<progress::AdsManager>(service, record);
        ads->Init(config);
    }
    // One frame, with the advert service's clock driven as the game's frame loop drives it.
    void Frame(float seconds = 1.0f / 60.0f) {
        // The engine's frame comes first and the advert clock second, so input handled in a frame
        // meets the clock as the previous frame left it.
        engine->RunFrame();
        service.Update(seconds);
    }
    // Gives nullptr both for an empty stack and for a top window of another type, which is why the
    // tests assert on the result before using it.
    UIConfirmation* TopDialog() { return dynamic_cast<UIConfirmation*>(manager->TopWindow()); }
    screens::UIAdvert* AdvertWindow() { return view.Window(); }
    bool InputOff() const { return platform::UIEventSystem::Instance().IgnoreAllInput(); }

    core::ClientEventManager bus;
    progress::UGCInfos record{bus};
    platform::AdvertService service;
    screens::AdvertWindowView view{service};
    std::unique_ptr<progress::AdsManager> ads;
};

TEST_F(StoreAndAdverts, TheGoldRefusalOffersTheShopWhichShowsItsOffer) {
    // The refusal opens its dialog inside this call: the dialog is already the top window when
    // Recruit returns, before a frame has run.
    EXPECT_FALSE(progress::StoreUtils::Recruit(record)) << "200 gold cannot buy the 450-gold slot";
    UIConfirmation* dialog = TopDialog();
    ASSERT_NE(dialog, nullptr);
    engine->RunFrame();
    EXPECT_EQ(dialog->ConfirmationInfosLbl()->Text(), progress::StoreUtils::NOT_ENOUGH_GOLDS_MSG);
    EXPECT_EQ(dialog->OKBtnLbl()->Text(), "Shop");
    EXPECT_EQ(dialog->CancelBtnLbl()->Text(), "Dismiss");

    Tap(UiPosition(dialog->OKBtn()->Object()));
    auto* store = dynamic_cast<screens::UIStore*>(manager->TopWindow());
    ASSERT_NE(store, nullptr) << "OK opens the store";
    // Two things are checked by one number: the store was pushed and the dialog was destroyed. A
    // dialog merely hidden under the store would give 2.
    EXPECT_EQ(manager->WindowList().size, 1) << "and the dialog is gone";
    EXPECT_TRUE(store->IsDisplaying());
    EXPECT_TRUE(store->AdsOfferObj()->ActiveInHierarchy());
    EXPECT_FALSE(store->IconObj()->ActiveSelf());
}

TEST_F(StoreAndAdverts, TheStoreBalancesFollowTheGamesRecord) {
    auto* store = manager->CreateAndShowWindow<screens::UIStore>("UIStore");
    ASSERT_NE(store, nullptr);
    engine->RunFrame();
    progress::UGCInfos& game = progress::UGCInfos::Instance();
    // These are references to the labels' own strings, so later checks see the new text without
    // looking it up again. If LabelText returned a copy, the checks after AddGold would compare
    // the old text.
    const std::string& gold = LabelText(store->Object(), "Panel/GoldBalance/Amount");
    const std::string& gems = LabelText(store->Object(), "Panel/GemBalance/Amount");
    EXPECT_EQ(gold, screens::CurrencyLblCtrl::FormatAmount(game.GetGold()));
    // The store listens to the game's shared record, so the change is made there and not on the
    // fixture's record. No frame runs before the check: the labels have to be updated during the
    // call itself.
    game.AddGold(12345);
    game.AddGem(7);
    EXPECT_EQ(gold, screens::CurrencyLblCtrl::FormatAmount(game.GetGold()));
    EXPECT_EQ(gems, screens::CurrencyLblCtrl::FormatAmount(game.GetGem()));
    EXPECT_NE(gold.find(','), std::string::npos) << gold << ": thousands are grouped";
    // The shared record outlives this test, so both amounts are given back. It also shows that the
    // label follows a balance going down.
    game.AddGold(-12345);
    game.AddGem(-7);
    EXPECT_EQ(gold, screens::CurrencyLblCtrl::FormatAmount(game.GetGold()));
}

TEST_F(StoreAndAdverts, NoAdvertToShowGivesTheOneButtonDialogAndInputBack) {
    // The placement exists but has no advert ready, which leads to the failure path rather than to
    // an unknown placement.
    StartAdverts(false);
    EXPECT_EQ(ads->ShowRewardedAds(progress::AdsManager::GOLD_PLACEMENT_ID),
              progress::VideoState::FAILED_TO_PLAY);
    // A running advert keeps all input off. On failure it has to be on again, or the player could
    // not press the dialog's one button.
    EXPECT_FALSE(InputOff());
    UIConfirmation* dialog = TopDialog();
    ASSERT_NE(dialog, nullptr);
    engine->RunFrame();
    EXPECT_EQ(dialog->ConfirmationInfosLbl()->Text(), progress::AdsManager::NO_ADS_MSG);
    EXPECT_EQ(dialog->OKBtnLbl()->Text(), "OK");
    EXPECT_FALSE(dialog->CancelBtn()->Object().ActiveSelf());
    EXPECT_EQ(AdvertWindow(), nullptr);
}

TEST_F(StoreAndAdverts, TheSkipButtonWorksOnceAllowedWhileAllInputIsOff) {
    StartAdverts(true);
    // A window is opened first so that the end of the test can check that it is displayed once the
    // advert has gone.
    manager->CreateAndShowWindow("UIStore");
    ASSERT_EQ(ads->ShowRewardedAds(progress::AdsManager::GOLD_PLACEMENT_ID),
              progress::VideoState::STAR_TO_PLAY);
    EXPECT_TRUE(InputOff());
    screens::UIAdvert* advert = AdvertWindow();
    ASSERT_NE(advert, nullptr);
    // The advert sits on the topping stack, so the window stack below keeps its order.
    EXPECT_EQ(manager->TopTopping(), advert);
    Frame();
    EXPECT_TRUE(advert->IsDisplaying());
    // Seconds left are rounded up: after one frame about 4.98 s remain, shown as 5.
    EXPECT_EQ(advert->CountdownLbl()->Text(), "Reward in 5");
    EXPECT_TRUE(advert->TestModeObj()->ActiveSelf());
    EXPECT_FALSE(advert->CanSkip());

    // The position is taken once and used for both taps, so the early and the later tap differ in
    // time alone.
    const Vec2 skip = UiPosition(advert->SkipBtn()->Object());
    Tap(skip);
    // Moves the clock on one step, so that a skip wrongly accepted by the tap would have had its
    // chance to close the window.
    service.Update(1.0f / 60.0f);
    ASSERT_EQ(AdvertWindow(), advert) << "too early to skip";
    // With the two steps already made, the clock stands at 187 / 60, about 3.12 s: beyond the 3 s
    // limit and well short of the 5 s end. About 1.9 s remain, hence the 2 in the countdown.
    for (int i = 0; i < 185; ++i) Frame();  // past 3 s
    EXPECT_TRUE(advert->CanSkip());
    EXPECT_EQ(advert->CountdownLbl()->Text(), "Reward in 2");

    const int32_t gold = record.GetGold();
    // No clock step follows this tap, so the skip itself has to stop the advert, remove its window
    // and give the input back.
    Tap(skip);
    EXPECT_FALSE(service.IsShowing());
    EXPECT_EQ(AdvertWindow(), nullptr);
    EXPECT_EQ(manager->ToppingList().size, 0);
    EXPECT_FALSE(InputOff());
    EXPECT_EQ(record.GetGold(), gold) << "a skipped advert pays nothing";
    EXPECT_TRUE(manager->TopWindow() != nullptr && manager->TopWindow()->IsDisplaying())
        << "the store is back";
}

TEST_F(StoreAndAdverts, AnAdvertWatchedToTheEndPaysAndSaysSo) {
    StartAdverts(true);
    ASSERT_EQ(ads->ShowRewardedAds(progress::AdsManager::GOLD_PLACEMENT_ID),
              progress::VideoState::STAR_TO_PLAY);
    // A second request during an advert is answered with PLAYING and must leave the running one
    // alone, including its hold on the input.
    EXPECT_EQ(ads->ShowRewardedAds(progress::AdsManager::GOLD_PLACEMENT_ID), progress::VideoState::PLAYING);
    EXPECT_TRUE(InputOff()) << "the running advert still holds the input";
    const int32_t gold = record.GetGold();
    // The advert ends after about 300 frames. The limit of 360 makes an advert that does not end
    // fail the next check instead of hanging the test.
    for (int i = 0; i < 6 * 60 && service.IsShowing(); ++i) Frame();
    EXPECT_FALSE(service.IsShowing());
    EXPECT_EQ(AdvertWindow(), nullptr);
    EXPECT_FALSE(InputOff());
    EXPECT_EQ(record.GetGold(), gold + 400);
    const auto& messages = manager->MsgRoot()->ActiveMsgItems();
    ASSERT_EQ(messages.size, 1);
    EXPECT_EQ(messages[0]->Label()->Text(), "You have received 400 golds!");
}

TEST_F(StoreAndAdverts, ARecordProblemFoundBeforeTheScreensIsShownWhenTheyArrive) {
    // With no hook set, a report has nowhere to be shown and is kept as pending; the empty window
    // list after it confirms that.
    progress::ProgressUi::SetCurrent(nullptr);
    progress::ProgressUi::ReportRecordProblem({"U_KEY", "U_KEY_UNREADABLE_1", "a record cut short"});
    EXPECT_EQ(manager->WindowList().size, 0);
    // Setting the hook delivers what is pending at once, without a frame, and empties the list so
    // that the same report is not shown again.
    progress::ProgressUi::SetCurrent(&screens::ProgressUiHook::Instance());
    UIConfirmation* dialog = TopDialog();
    ASSERT_NE(dialog, nullptr);
    engine->RunFrame();
    EXPECT_EQ(dialog->ConfirmationInfosLbl()->Text(),
              platform::Localization::Instance().Get(progress::ProgressUi::RECORD_UNREADABLE_MSG));
    EXPECT_TRUE(progress::ProgressUi::PendingRecordProblems().empty());
}

// A store file found damaged at open was moved aside and a new one started: the player hears of
// it through the dialog, once, as of an unreadable record.
TEST_F(StoreAndAdverts, AStoreFileSetAsideAtOpenIsToldInTheDialogOnce) {
    // The process id keeps test runs going on side by side out of each other's folder; removing it
    // first clears what an aborted run with the same id may have left.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("set-aside-store-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The bytes lack the header of an SQLite file, so the store cannot be opened as it is. The
    // stream is a temporary and closes at the end of this statement, before Storage opens the
    // file.
    std::ofstream(folder / "store.sqlite3", std::ios::binary) << std::string(8192, 'x');
    platform::Storage& previous = progress::GameUser::Storage();
    auto store = std::make_unique<platform::Storage>(folder / "store.sqlite3");
    ASSERT_TRUE(store->SetAside().has_value());
    progress::GameUser::SetStorage(store.get());

    progress::GameUser::ReportStoreSetAside();
    UIConfirmation* dialog = TopDialog();
    ASSERT_NE(dialog, nullptr);
    engine->RunFrame();
    EXPECT_EQ(dialog->ConfirmationInfosLbl()->Text(),
              platform::Localization::Instance().Get(progress::ProgressUi::RECORD_UNREADABLE_MSG));
    // The first dialog is still open, so a repeated report is detected by comparing the count
    // before and after, not by looking for an empty stack.
    const int32_t windows = manager->WindowList().size;
    progress::GameUser::ReportStoreSetAside();
    EXPECT_EQ(manager->WindowList().size, windows);
    // SetStorage was given a bare pointer, so the earlier storage is put back before this one is
    // destroyed. The folder is removed last, once the file is closed.
    progress::GameUser::SetStorage(&previous);
    store.reset();
    std::filesystem::remove_all(folder);
}

// A store that opened cleanly has nothing to tell.
TEST_F(StoreAndAdverts, AStoreThatOpenedCleanlyShowsNoDialog) {
    progress::GameUser::ReportStoreSetAside();
    EXPECT_EQ(manager->WindowList().size, 0);
}

}  // namespace
}  // namespace screens_test
