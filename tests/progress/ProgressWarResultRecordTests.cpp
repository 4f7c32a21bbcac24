/*
 * Applies battle results to a real progress record and checks the payout in memory and in the
 * store file. WarResult works out the rewards from a list of commanders and hands them to
 * ProgressWarResultRecord, which changes the record and the campaign level and then saves. The
 * fixture gives each test its own store, which has to be installed in GameUser before the record
 * is used. The last test puts a checking wrapper between the two and reads the file through a
 * second connection, to show that nothing reaches it before the save.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/WarResult.h"
#include "battle/WarUtils.h"
#include "core/ClientEventManager.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "platform/Storage.h"
#include "progress/GameUser.h"
#include "progress/ProgressWarResultRecord.h"

namespace progress {
namespace {

using battle::PlayerWarResultType;
using battle::WarResult;
using data::TroopType;

// Unmasks the reward from the battle's own table, so the expectations follow the table when its
// amounts change. The level is a zero-based index and must not be negative, as the cast would turn
// it into a huge one.
int32_t Coins(int32_t level) {
    return battle::WarUtils::COINS_REWARDS_REFS_LEVELS[static_cast<size_t>(level)].GetVal();
}
int32_t Gems(int32_t level) {
    return battle::WarUtils::DIAMONDS_REWARDS_REFS_LEVELS[static_cast<size_t>(level)].GetVal();
}

// The campaign's length is the AI table's; the record only compares the level with it.
constexpr int32_t CAMPAIGN_COUNT = 12;

// A war's payout into a real progress record, with a store file of its own.
class ProgressWarResultRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        data::TroopsManager::Instance().LoadDatas();
        data::WarBaseManager::Instance().LoadDatas();
        data::FormationManager::Instance().LoadDatas();
        // Process id and test name keep parallel runs apart, and the removal clears what an
        // aborted run with the same name left behind.
        folder = std::filesystem::temp_directory_path() /
                 ("war-result-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        store = std::make_unique<platform::Storage>(folder / "store.sqlite3");
        GameUser::SetStorage(store.get());
        record.SetAllDefaultInfos();
        // Registered after the defaults are set, so goldEvents counts only changes made by the
        // test itself.
        bus.Register(core::ClientEvent::CE_GOLDS_INFOS_CHANGED,
                     core::ClientEventCallback(this, &ProgressWarResultRecordTest::OnGold));
    }
    // The order matters: GameUser holds a plain pointer to the store, so it is cleared before the
    // store is destroyed, and the store is closed before its folder is deleted.
    void TearDown() override {
        bus.Unregister(core::ClientEvent::CE_GOLDS_INFOS_CHANGED,
                       core::ClientEventCallback(this, &ProgressWarResultRecordTest::OnGold));
        GameUser::SetStorage(nullptr);
        store.reset();
        std::filesystem::remove_all(folder);
    }
    void OnGold(core::EventArg) { ++goldEvents; }

    // The adapter is built anew for each call but works on the fixture's record, so successive
    // calls add up.
    void Apply(PlayerWarResultType mine, int32_t battleType, const std::vector<WarResult::Item>& items) {
        WarResult result;
        result.playerWarResult = mine;
        ProgressWarResultRecord target(record, [] { return CAMPAIGN_COUNT; });
        result.ApplyWarResult(battleType, items, target);
    }
    int32_t Score(TroopType type) { return record.GetFormationInfosByType(type).MatchScore(); }

    std::filesystem::path folder;
    std::unique_ptr<platform::Storage> store;
    core::ClientEventManager bus;
    // Keeps using the bus, so it is declared after it and destroyed before it.
    UGCInfos record{bus};
    int32_t goldEvents = 0;
};

TEST_F(ProgressWarResultRecordTest, AWonNormalBattlePaysTheRecordAndSavesIt) {
    const int32_t gold = record.GetGold();
    // Each item reads: the player's own commander or not, its type, its zero-based level, and
    // whether it was destroyed.
    const std::vector<WarResult::Item> items = {
        {true, TroopType::CMD_SWORDSMAN_1, 2, false},
        {true, TroopType::CMD_GLADIATOR_1, 0, true},
        {false, TroopType::CMD_NERD_1, 4, false},
    };
    Apply(PlayerWarResultType::WIN, WarResult::WAR_BATTLE_TYPE_NORMAL, items);

    // A win pays gold for the enemy commander although it was not destroyed: level 4 gives 250.
    EXPECT_EQ(record.GetGold(), gold + Coins(4));
    // The surviving level 2 commander brings 6 gems. The destroyed level 0 one adds nothing, or
    // the sum would be 8.
    EXPECT_EQ(record.GetGem(), Gems(2));
    EXPECT_EQ(record.GetTrophies(), 1);
    EXPECT_EQ(record.MatchRecordBits(), 1);
    // Both own commanders score the win, the destroyed one included.
    EXPECT_EQ(Score(TroopType::CMD_SWORDSMAN_1), UGCInfos::FormationInfos::SCORE_W.GetVal());
    EXPECT_EQ(Score(TroopType::CMD_GLADIATOR_1), UGCInfos::FormationInfos::SCORE_W.GetVal());
    // The enemy's commander is not the player's: its entry is not scored.
    EXPECT_EQ(record.FindFormationInfos(TroopType::CMD_NERD_1), nullptr);
    EXPECT_EQ(goldEvents, 1);
    // A clean record together with stored text shows that applying the result also saved it. The
    // campaign level stays at 0 because this was a normal battle.
    EXPECT_FALSE(record.IsDirty());
    EXPECT_FALSE(GameUser::GetUserUGC().empty());
    EXPECT_EQ(GameUser::GetCurLevel(), 0);
}

TEST_F(ProgressWarResultRecordTest, CampaignWinsPassLevelsUntilTheLastAndLossesPayOnlyDestroyedEnemies) {
    const int32_t total = CAMPAIGN_COUNT;
    const std::vector<WarResult::Item> items = {
        {true, TroopType::CMD_SWORDSMAN_1, 0, false},
        {false, TroopType::CMD_NERD_1, 1, true},
        {false, TroopType::CMD_WITCH_1, 3, true},
        {false, TroopType::CMD_DWARF_1, 6, false},
    };
    const int32_t gold = record.GetGold();
    Apply(PlayerWarResultType::LOSE, WarResult::WAR_BATTLE_TYPE_CAMPAIGN, items);
    // The destroyed enemies of levels 1 and 3 pay 100 and 200. The level 6 one survived, so its
    // 350 is not paid.
    EXPECT_EQ(record.GetGold(), gold + Coins(1) + Coins(3));
    EXPECT_EQ(record.GetGem(), 0);
    EXPECT_EQ(record.GetTrophies(), 0);
    EXPECT_EQ(GameUser::GetCurLevel(), 0);
    EXPECT_EQ(Score(TroopType::CMD_SWORDSMAN_1), 0);  // a loss never takes a score below 0

    // Levels count from 0, so with 12 campaigns this is level 10, one before the last. The first
    // win below moves it to 11 and the second leaves it there.
    store->SetInt(GameUser::GAME_USER_CUR_LEVEL_PREFS_KEY, total - 2);
    ASSERT_TRUE(store->Flush());
    Apply(PlayerWarResultType::WIN, WarResult::WAR_BATTLE_TYPE_CAMPAIGN, items);
    EXPECT_EQ(GameUser::GetCurLevel(), total - 1);
    Apply(PlayerWarResultType::WIN, WarResult::WAR_BATTLE_TYPE_CAMPAIGN, items);
    EXPECT_EQ(GameUser::GetCurLevel(), total - 1);  // the last level is replayed, never passed
    // Campaign wins bring no trophy, unlike the normal battle above.
    EXPECT_EQ(record.GetTrophies(), 0);
}

// What the store's file holds, read through a connection of its own: what a crash would leave.
class FileView {
public:
    // A separate connection sees only committed data, so changes still pending in the store's own
    // connection stay invisible here.
    explicit FileView(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db_); }
    ~FileView() { sqlite3_close(db_); }
    // A copy would close the same connection twice.
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;

    // The level and the progress record as text; "" for a key the file does not hold.
    std::pair<std::string, std::string> LevelAndRecord() const {
        return {Value(GameUser::GAME_USER_CUR_LEVEL_PREFS_KEY), Value(GameUser::GAME_USER_UGC_PREFS_KEY)};
    }

private:
    std::string Value(const char* key) const {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM kv WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
        std::string value;
        // SQLite hands out a number as text too, so the level can be compared as a string. The
        // text belongs to the statement and is copied before finalize frees it. No row leaves the
        // value empty.
        if (sqlite3_step(stmt) == SQLITE_ROW)
            value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // An unfinished statement would keep its read lock, which could hinder the store's next
        // write, and would stop the connection from closing.
        sqlite3_finalize(stmt);
        return value;
    }

    sqlite3* db_ = nullptr;
};

// Passes each call on, after checking that the file still holds what it held before the result.
class FileUnchangedUntilSaved final : public battle::IWarResultRecord {
public:
    // Takes its snapshot of the file on construction, so it has to be built after any preparing
    // save and before the result is applied.
    FileUnchangedUntilSaved(battle::IWarResultRecord& target, const FileView& file)
        : target_(target), file_(file), before_(file.LevelAndRecord()) {}

    void ApplyMatchResult(PlayerWarResultType result) override {
        Check();
        target_.ApplyMatchResult(result);
    }
    void ApplyCommanderMatchResult(TroopType type, PlayerWarResultType result) override {
        Check();
        target_.ApplyCommanderMatchResult(type, result);
    }
    void AddGold(int32_t diff) override {
        Check();
        target_.AddGold(diff);
    }
    void AddGem(int32_t diff) override {
        Check();
        target_.AddGem(diff);
    }
    void IncrTrophies() override {
        Check();
        target_.IncrTrophies();
    }
    int32_t GetCurCampaignLevel() const override {
        Check();
        return target_.GetCurCampaignLevel();
    }
    // The one call passed on without a check.
    int32_t TotalCampaignsCount() const override { return target_.TotalCampaignsCount(); }
    void PassCurCampaignLevel() override {
        Check();
        target_.PassCurCampaignLevel();
    }
    // The check runs before the save is passed on. The snapshot is never renewed, so once the save
    // has changed the file, a further checked call would fail: the save has to come last.
    void Save() override {
        Check();
        target_.Save();
    }

private:
    void Check() const { EXPECT_EQ(file_.LevelAndRecord(), before_) << "the file changed before the save"; }

    battle::IWarResultRecord& target_;
    const FileView& file_;
    std::pair<std::string, std::string> before_;
};

// A campaign win's passed level and its reward reach the file in the save's one commit: before
// it the file shows neither, after it both, so a crash at any moment keeps all of them or none.
TEST_F(ProgressWarResultRecordTest, ACampaignWinReachesTheFileInTheSavesOneCommit) {
    // Gives the file a record to start from, so that the wrapper compares against real content and
    // not against an absent key.
    ASSERT_TRUE(record.Save());
    FileView file(store->File());
    const auto before = file.LevelAndRecord();
    ASSERT_FALSE(before.second.empty());
    const std::vector<WarResult::Item> items = {
        {true, TroopType::CMD_SWORDSMAN_1, 0, false},
        {false, TroopType::CMD_NERD_1, 2, true},
    };
    WarResult result;
    result.playerWarResult = PlayerWarResultType::WIN;
    ProgressWarResultRecord target(record, [] { return CAMPAIGN_COUNT; });
    FileUnchangedUntilSaved watched(target, file);
    result.ApplyWarResult(WarResult::WAR_BATTLE_TYPE_CAMPAIGN, items, watched);

    // The level has gone from 0 to 1, and the stored text must equal the whole record as it stands
    // in memory, so the level and the reward arrived together.
    EXPECT_EQ(file.LevelAndRecord(),
              std::make_pair(std::string("1"), GameUser::ConvertBytesToHexStr(record.SerializeAllInfos())));
    EXPECT_FALSE(record.IsDirty());
}

}  // namespace
}  // namespace progress
