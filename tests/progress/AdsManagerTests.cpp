/*
 * Plays rewarded adverts through a real advert service and a headless view, with time moved on by
 * hand, and checks what reaches the player's record. Each test asks AdsManager for a placement,
 * steps the service until the advert ends, is skipped or fails, and then reads the screen
 * recorder, the event log and the balances. The service starts uninitialised, so a test that wants
 * adverts to play calls Init first. Taking the recorder's calls empties it, so each check sees
 * only what happened since the previous one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/AdvertHeadlessView.h"
#include "platform/AdvertService.h"
#include "progress/AdsManager.h"
#include "progress/ProgressFixture.h"
#include "progress/UGCInfos.h"

namespace progress_test {
namespace {

using progress::AdsManager;
using progress::VideoState;
using Calls = std::vector<std::string>;

const std::string kNoAds = "dialog No more available ads. Please try again later.||";

class AdsManagerTest : public RecordTest {
protected:
    // The base set-up goes first because it opens the store and installs the screen recorder that
    // the record and the manager work with. Clearing the log at the end drops any events fired
    // while loading, so tests count only their own.
    void SetUp() override {
        RecordTest::SetUp();
        record = std::make_unique<progress::UGCInfos>(bus);
        record->LoadDatas();
        service.SetView(&view);
        config.gameId = "local-1";
        config.testMode = true;
        platform::AdvertPlacementConfig gold;
        gold.id = "rewardedVideo";
        gold.durationSeconds = 5;
        gold.skippableAfterSeconds = 2;
        // Copies the 5-second length and the 2-second skip limit, so the placements differ only in
        // id and in this one's failure.
        platform::AdvertPlacementConfig gems = gold;
        gems.id = "BattleRes";
        gems.failAfterSeconds = 1;  // this one breaks down while playing
        platform::AdvertPlacementConfig other = gold;
        other.id = "Other";
        config.placements = {gold, gems, other};
        ads = std::make_unique<AdsManager>(service, *record);
        events.Clear();
    }
    // Decodes the stored bytes into a second record, so the result shows what was saved and not
    // merely what the live record holds.
    int StoredGold() {
        progress::UGCInfos stored(bus);
        stored.DeserializeDatas(StoredBytes(progress::GameUser::GAME_USER_UGC_PREFS_KEY));
        return stored.GetGold();
    }
    // Half-second steps are exact in binary floating point, so Run(4.5f) makes exactly nine
    // updates. A length between steps is rounded up.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 0.5f) service.Update(0.5f);
    }

    platform::AdvertService service;
    platform::AdvertHeadlessView view;
    platform::AdvertConfig config;
    std::unique_ptr<progress::UGCInfos> record;
    std::unique_ptr<AdsManager> ads;
};

TEST_F(AdsManagerTest, WithoutTheServiceNothingPlaysAndInputIsReleasedAtOnce) {
    EXPECT_EQ(ads->ShowRewardedAds("rewardedVideo"), VideoState::FAILED_TO_PLAY);
    EXPECT_EQ(ui.Take(), (Calls{"block", kNoAds, "unblock"}));
    EXPECT_EQ(view.OpenCount(), 0);
}

TEST_F(AdsManagerTest, GoldAdvertWatchedToTheEndPays400Once) {
    ads->Init(config);
    ASSERT_TRUE(service.IsInitialized());
    EXPECT_EQ(service.GameId(), "local-1");
    EXPECT_EQ(ads->ShowRewardedAds("rewardedVideo"), VideoState::STAR_TO_PLAY);
    EXPECT_TRUE(ui.inputIgnored);
    EXPECT_EQ(ui.Take(), Calls{"block"});

    // Tapping the offer again while it shows starts nothing and keeps the input blocked.
    EXPECT_EQ(ads->ShowRewardedAds("rewardedVideo"), VideoState::PLAYING);
    EXPECT_EQ(ads->ShowRewardedAds("BattleRes"), VideoState::PLAYING);
    EXPECT_TRUE(ui.inputIgnored);
    EXPECT_EQ(view.OpenCount(), 1);

    // Half a second before the end the balance is still the starting 200. The next step completes
    // the 5 seconds and adds 400.
    Run(4.5f);
    EXPECT_EQ(record->GetGold(), 200);
    Run(0.5f);
    EXPECT_EQ(record->GetGold(), 600);
    EXPECT_EQ(events.Kinds(), (std::vector<int>{23}));
    // The two leading blocks come from the two repeated taps, since the first one was already
    // taken above.
    EXPECT_EQ(ui.Take(), (Calls{"block", "block", "golds 400", "unblock"}));
    EXPECT_FALSE(ui.inputIgnored);
    EXPECT_EQ(StoredGold(), 600);
}

TEST_F(AdsManagerTest, SkippedPaysNothingAndFailedShowsTheNoAdvertDialog) {
    ads->Init(config);
    ASSERT_EQ(ads->ShowRewardedAds("rewardedVideo"), VideoState::STAR_TO_PLAY);
    Run(2.0f);
    ASSERT_TRUE(service.RequestSkip());
    EXPECT_EQ(ui.Take(), (Calls{"block", "unblock"}));
    EXPECT_EQ(record->GetGold(), 200);

    ASSERT_EQ(ads->ShowRewardedAds("BattleRes"), VideoState::STAR_TO_PLAY);
    // One second reaches failAfterSeconds, long before the advert's full length.
    Run(1.0f);
    EXPECT_EQ(ui.Take(), (Calls{"block", kNoAds, "unblock"}));
    EXPECT_EQ(record->GetGem(), 0);
    EXPECT_TRUE(events.entries.empty());

    // A placement the service knows but the store does not pays nothing.
    ASSERT_EQ(ads->ShowRewardedAds("Other"), VideoState::STAR_TO_PLAY);
    Run(5.0f);
    EXPECT_EQ(ui.Take(), (Calls{"block", "unblock"}));
    EXPECT_EQ(record->GetGold(), 200);
    EXPECT_EQ(record->GetGem(), 0);
}

TEST_F(AdsManagerTest, UnknownOrUnreadyPlacementsFailAtOnce) {
    // Changed before Init, which receives the configuration. The placement becomes playable only
    // after the three seconds run below.
    config.placements[0].loadSeconds = 3;
    ads->Init(config);
    EXPECT_EQ(ads->ShowRewardedAds("rewardedVideo"), VideoState::FAILED_TO_PLAY);
    EXPECT_EQ(ads->ShowRewardedAds("Nowhere"), VideoState::FAILED_TO_PLAY);
    EXPECT_EQ(ui.Take(), (Calls{"block", kNoAds, "unblock", "block", kNoAds, "unblock"}));
    Run(3.0f);
    EXPECT_EQ(ads->ShowRewardedAds("rewardedVideo"), VideoState::STAR_TO_PLAY);
}

}  // namespace
}  // namespace progress_test
