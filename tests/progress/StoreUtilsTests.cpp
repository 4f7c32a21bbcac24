#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "progress/ProgressFixture.h"
#include "progress/StoreUtils.h"
#include "progress/UGCInfos.h"

namespace progress_test {
namespace {

using progress::GameUser;
using progress::StoreUtils;
using progress::UGCInfos;
using Calls = std::vector<std::string>;

constexpr int kSlots = 21, kEntry = 22, kGold = 23, kGems = 24;
const std::string kGoldDialog = "dialog Not enough Golds. Visit the Shop to get some more!|Shop|Dismiss";
const std::string kGemsDialog = "dialog Not enough Gems. Visit the Shop to get some more!|Shop|Dismiss";

class StoreUtilsTest : public RecordTest {
protected:
    void SetUp() override {
        RecordTest::SetUp();
        record = std::make_unique<UGCInfos>(bus);
        record->LoadDatas();
        events.Clear();
    }
    // The gold the store file holds now, read back through a fresh record.
    int StoredGold() {
        UGCInfos stored(bus);
        stored.DeserializeDatas(StoredBytes(GameUser::GAME_USER_UGC_PREFS_KEY));
        return stored.GetGold();
    }
    std::unique_ptr<UGCInfos> record;
};

TEST_F(StoreUtilsTest, RecruitingSlotTwoNeeds450GoldAndItsArcherIsAlreadyOwned) {
    EXPECT_FALSE(StoreUtils::Recruit(*record));
    EXPECT_EQ(ui.Take(), Calls{kGoldDialog});
    EXPECT_EQ(record->GetGold(), 200);
    EXPECT_EQ(record->Dravel().GetUnlockedSlotCount(), 2);
    EXPECT_TRUE(events.entries.empty());

    // The dialog's Shop button opens the store.
    ASSERT_TRUE(ui.lastOk);
    ui.lastOk();
    EXPECT_EQ(ui.Take(), Calls{"store"});

    record->AddGold(250);
    events.Clear();
    EXPECT_TRUE(StoreUtils::Recruit(*record));
    EXPECT_EQ(record->GetGold(), 0);
    EXPECT_EQ(record->Dravel().GetUnlockedSlotCount(), 3);
    EXPECT_EQ(record->Dravel().GetSlotInfosByIndex(2), data::TroopType::CMD_ARCHER_1);
    EXPECT_EQ(events.Kinds(), (std::vector<int>{kGold, kSlots}));
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_FALSE(record->IsDirty());
    EXPECT_EQ(StoredGold(), 0);
}

// Opening a slot whose commander is not owned yet: the slot price, the count, the commander's
// own price (in its currency), the unlock, the slot event, then the save.
TEST_F(StoreUtilsTest, RecruitChargesSlotThenCommanderThenAnnouncesAndSaves) {
    auto& slots = record->Dravel();
    record->AddGold(100000);
    record->AddGem(5);
    while (slots.GetUnlockedSlotCount() < 5) ASSERT_TRUE(StoreUtils::Recruit(*record));
    events.Clear();

    // Slot 5 holds CMD_HEAVY_WEAPON_1, a gold commander nobody owns.
    int gold = record->GetGold();
    ASSERT_TRUE(StoreUtils::Recruit(*record));
    EXPECT_EQ(record->GetGold(), gold - 7200 - 50);
    EXPECT_EQ(events.Kinds(), (std::vector<int>{kGold, kGold, kEntry, kSlots}));
    EXPECT_TRUE(record->FindFormationInfos(data::TroopType::CMD_HEAVY_WEAPON_1)->IsUnlocked());
    EXPECT_EQ(StoredGold(), record->GetGold());

    // Slot 6 (CMD_NERD_1, gold), then slot 7: CMD_NIJASU_1 is priced in gems.
    ASSERT_TRUE(StoreUtils::Recruit(*record));
    events.Clear();
    ASSERT_TRUE(StoreUtils::Recruit(*record));
    EXPECT_EQ(events.Kinds(), (std::vector<int>{kGold, kGems, kEntry, kSlots}));
    EXPECT_EQ(record->GetGem(), 4);

    // Slot 8's commander (CMD_WITCH_1, gems) cannot be paid for: the slot still opens, the
    // commander stays locked and the gem dialog shows.
    record->AddGem(-4);
    ui.Take();
    ASSERT_TRUE(StoreUtils::Recruit(*record));
    EXPECT_EQ(slots.GetUnlockedSlotCount(), 9);
    EXPECT_FALSE(record->FindFormationInfos(data::TroopType::CMD_WITCH_1)->IsUnlocked());
    EXPECT_EQ(ui.Take(), Calls{kGemsDialog});

    // Every slot open: nothing is charged, nothing is shown.
    gold = record->GetGold();
    events.Clear();
    EXPECT_FALSE(StoreUtils::Recruit(*record));
    EXPECT_EQ(record->GetGold(), gold);
    EXPECT_TRUE(events.entries.empty());
    EXPECT_TRUE(ui.calls.empty());
}

TEST_F(StoreUtilsTest, UpgradePricesFollowTheLevelAndTheTopLevelIsRefused) {
    using T = data::TroopType;
    record->AddGold(100000 - 200);
    const int prices[] = {200, 450, 2000, 3000, 7200, 10500, 19200, 28800};
    for (int level = 0; level < 8; ++level) {
        int before = record->GetGold();
        ASSERT_TRUE(StoreUtils::UpgradeCMD(T::CMD_SWORDSMAN_1, *record)) << level;
        EXPECT_EQ(before - record->GetGold(), prices[level]) << "from level " << level;
    }
    EXPECT_EQ(record->FindFormationInfos(T::CMD_SWORDSMAN_1)->ForLevelIndex(), 8);
    int gold = record->GetGold();
    events.Clear();
    EXPECT_FALSE(StoreUtils::UpgradeCMD(T::CMD_SWORDSMAN_1, *record));
    EXPECT_EQ(record->GetGold(), gold);
    EXPECT_TRUE(events.entries.empty());

    // A locked commander is not upgraded and costs nothing.
    EXPECT_FALSE(StoreUtils::UpgradeCMD(T::CMD_NERD_1, *record));
    EXPECT_EQ(record->GetGold(), gold);
    EXPECT_EQ(record->FindFormationInfos(T::CMD_NERD_1)->ForLevelIndex(), 0);

    // A gem commander upgrades with gems; short of them, the gem dialog and no change.
    ASSERT_TRUE(record->GetFormationInfosByType(T::CMD_WITCH_1).IsUnlocked() == false);
    record->GetFormationInfosByType(T::CMD_WITCH_1).Unlock();
    record->AddGem(11);
    ui.Take();
    EXPECT_FALSE(StoreUtils::UpgradeCMD(T::CMD_WITCH_1, *record));
    EXPECT_EQ(ui.Take(), Calls{kGemsDialog});
    EXPECT_EQ(record->GetGem(), 11);
    record->AddGem(1);
    EXPECT_TRUE(StoreUtils::UpgradeCMD(T::CMD_WITCH_1, *record));
    EXPECT_EQ(record->GetGem(), 0);
    EXPECT_EQ(record->GetGold(), gold);
}

TEST_F(StoreUtilsTest, UnlockChargesTheCommandersCurrencyOnce) {
    using T = data::TroopType;
    // A gem commander with no gems: the gem dialog, nothing changes.
    EXPECT_FALSE(StoreUtils::UnlockCMD(T::CMD_NIJASU_1, *record));
    EXPECT_EQ(ui.Take(), Calls{kGemsDialog});
    EXPECT_FALSE(record->FindFormationInfos(T::CMD_NIJASU_1)->IsUnlocked());

    record->AddGem(1);
    events.Clear();
    EXPECT_TRUE(StoreUtils::UnlockCMD(T::CMD_NIJASU_1, *record));
    EXPECT_EQ(record->GetGem(), 0);
    EXPECT_EQ(events.Kinds(), (std::vector<int>{kGems, kEntry}));
    EXPECT_FALSE(record->IsDirty()) << "saved";
    EXPECT_FALSE(StoreUtils::UnlockCMD(T::CMD_NIJASU_1, *record)) << "already owned";

    EXPECT_TRUE(StoreUtils::UnlockCMD(T::CMD_NERD_1, *record));
    EXPECT_EQ(record->GetGold(), 150);
    EXPECT_EQ(StoredGold(), 150);
    // A commander without data cannot be priced: the operation stops.
    EXPECT_THROW(StoreUtils::UnlockCMD(T::CMD_HARP_1, *record), std::out_of_range);
}

TEST_F(StoreUtilsTest, AmountsAndRecruitPrices) {
    EXPECT_EQ(StoreUtils::ADS_VALUE_GOLD.GetVal(), 400);
    EXPECT_EQ(StoreUtils::ADS_VALUE_GEMS.GetVal(), 10);
    EXPECT_EQ(static_cast<uint32_t>(StoreUtils::ADS_VALUE_GOLD.Mask()), 0x262A1693u);
    EXPECT_EQ(static_cast<uint32_t>(StoreUtils::ADS_VALUE_GEMS.Mask()), 0x2CDF4208u);
    // The price of the next slot is gold entry clamp(n, 1, 8).
    const std::pair<int, int> recruit[] = {{0, 200}, {1, 200}, {2, 450}, {5, 7200}, {8, 28800}, {9, 28800}};
    for (auto [slots, price] : recruit) EXPECT_EQ(StoreUtils::RecruitPrice(slots), price) << slots;
}

TEST_F(StoreUtilsTest, AdvertRewardsByPlacement) {
    StoreUtils::OnAdsComplete("rewardedVideo", *record);
    EXPECT_EQ(record->GetGold(), 600);
    StoreUtils::OnAdsComplete("BattleRes", *record);
    EXPECT_EQ(record->GetGem(), 10);
    StoreUtils::OnAdsComplete("rewardedvideo", *record);  // compared exactly
    StoreUtils::OnAdsComplete("", *record);
    EXPECT_EQ(record->GetGold(), 600);
    EXPECT_EQ(record->GetGem(), 10);
    EXPECT_EQ(ui.Take(), (Calls{"golds 400", "gems 10"}));
    EXPECT_EQ(events.Kinds(), (std::vector<int>{kGold, kGems}));
    EXPECT_EQ(StoredGold(), 600);
}

}  // namespace
}  // namespace progress_test
