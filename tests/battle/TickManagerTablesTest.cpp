#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "battle/BattleFakes.h"
#include "battle/GameStrings.h"
#include "battle/TickManager.h"
#include "core/ClientEventManager.h"
#include "core/MyCoroutineManager.h"
#include "core/MyRandom.h"

// The per-tick tables are indexed by tick: these cover what a map gave for free (any tick,
// replacement, forgetting) and what an index adds (refused ticks, storage reused after Reset).
namespace battle {
namespace {

// The command notifications' keys.
using K = battle::GameStrings;

NotificationList ListOf(std::vector<int32_t> itemIds) {
    NotificationList list;
    for (int32_t id : itemIds)
        list.Add(Notification{{K::ITEM_KEY_ITEM_ID, id}, {K::ITEM_KEY_ACTION_TYPE, 1}});
    return list;
}

std::vector<int32_t> ItemIds(std::optional<std::span<const Notification>> list) {
    std::vector<int32_t> ids;
    if (list)
        for (const Notification& n : *list) ids.push_back(n.Get(K::ITEM_KEY_ITEM_ID));
    return ids;
}

class TickTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starting a tick draws its check value: give each test its own table, whatever ran before.
        const int32_t seeds[] = {100, 600, 300, 900, 50};
        core::MyRandom::SetSeeds(seeds);
        core::MyRandom::ResetIndex(0);
        core::MyCoroutineManager::Reset();
        tm.Reset();
        tm.ApplyWarDatas(parts, bus);
    }
    void TearDown() override { core::MyCoroutineManager::Reset(); }

    void Server(int32_t firstTick, std::vector<std::optional<NotificationList>> lists) {
        ServerTickMessage message;
        message.firstTick = firstTick;
        message.tickInfos = std::move(lists);
        tm.OnServerTickInfosUpdate(message);
    }

    TickManager tm;
    testing::RecordingTickParticipants parts;
    core::ClientEventManager bus;
};

TEST_F(TickTablesTest, ListsAtAnyTickBeyondTheReservedRoomAreRecordedAsIndependentCopies) {
    const int32_t far = TickManager::RESERVED_TICKS + 900;
    ServerTickMessage message;
    message.firstTick = far;
    message.tickInfos = {ListOf({4, 5}), std::nullopt};
    tm.OnServerTickInfosUpdate(message);
    message.tickInfos[0]->operator[](0).Set(K::ITEM_KEY_ITEM_ID, 99);  // the sender's copy changes afterwards

    EXPECT_FALSE(tm.CheckTickInfosReady(far - 1));
    EXPECT_TRUE(tm.CheckTickInfosReady(far));
    EXPECT_TRUE(tm.CheckTickInfosReady(far + 1));
    EXPECT_FALSE(tm.CheckTickInfosReady(far + 2));
    EXPECT_EQ(ItemIds(tm.GetTickInfos(far)), (std::vector<int32_t>{4, 5}));
    EXPECT_FALSE(tm.GetTickInfos(far + 1));
    EXPECT_EQ(tm.MaxUpdatedTickByServer(), far + 1);
    EXPECT_FALSE(tm.CheckTickInfosReady(-1));
    EXPECT_FALSE(tm.GetTickInfos(TickManager::MAX_TICK + 5));
}

TEST_F(TickTablesTest, ARecordedTickIsReplacedWholeNotMerged) {
    Server(7, {ListOf({1, 2, 3})});
    Server(7, {ListOf({8})});
    EXPECT_EQ(ItemIds(tm.GetTickInfos(7)), (std::vector<int32_t>{8}));
    Server(7, {std::nullopt});
    EXPECT_TRUE(tm.CheckTickInfosReady(7));
    EXPECT_FALSE(tm.GetTickInfos(7));
    tm.MockTickInfosForTick(7);
    ASSERT_TRUE(tm.GetTickInfos(7));
    EXPECT_EQ(tm.GetTickInfos(7)->size(), 0u);
}

TEST_F(TickTablesTest, ListsShareOneStoreWithoutOverwritingEachOther) {
    // A longer list for tick 7 cannot stay in place: it must not run into tick 8's list.
    Server(7, {ListOf({1}), ListOf({2})});
    Server(7, {ListOf({3, 4, 5})});
    EXPECT_EQ(ItemIds(tm.GetTickInfos(7)), (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(ItemIds(tm.GetTickInfos(8)), (std::vector<int32_t>{2}));

    // Past the store's reserved room it grows, and every earlier tick still reads its own list.
    const int32_t ticks = TickManager::RESERVED_NOTIFICATIONS / 3 + 50;
    std::vector<std::optional<NotificationList>> lists;
    for (int32_t k = 0; k < ticks; ++k) lists.push_back(ListOf({k, k + 1, k + 2}));
    Server(10, std::move(lists));
    for (int32_t k = 0; k < ticks; ++k)
        ASSERT_EQ(ItemIds(tm.GetTickInfos(10 + k)), (std::vector<int32_t>{k, k + 1, k + 2})) << k;
    EXPECT_EQ(ItemIds(tm.GetTickInfos(7)), (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(tm.GetTickInfosDict().size(), 0u);  // no tick has run: the dictionary stops at CurTick
}

TEST_F(TickTablesTest, TicksTheTablesCannotIndexAreRefused) {
    for (int32_t tick : {-1, TickManager::MAX_TICK + 1}) {
        SCOPED_TRACE(tick);
        EXPECT_THROW(tm.MockTickInfosForTick(tick), std::out_of_range);
        EXPECT_THROW(Server(tick, {ListOf({1})}), std::out_of_range);
        EXPECT_THROW(tm.TryToProcessTick_OnWarUpdating(tick), std::out_of_range);
        EXPECT_EQ(tm.CurTick(), 0);  // refused before the tick counts as started
        EXPECT_FALSE(tm.IsCurTickProcessing());
    }
    EXPECT_TRUE(tm.ValidateTick(-1, 12345));  // nothing recorded there
}

TEST_F(TickTablesTest, ResetForgetsEveryListAndANewWarForgetsTheCheckValues) {
    tm.SetInitLockedTick(3);
    Server(2, {ListOf({1, 2, 3, 4})});
    tm.InstallOnlineNotifier();
    tm.TryToProcessTick_OnWarUpdating(1);
    ASSERT_TRUE(tm.GetTickValidateValue(1).has_value());
    core::MyCoroutineManager::Reset();

    tm.Reset();
    for (int32_t tick = 1; tick <= 3; ++tick) EXPECT_FALSE(tm.CheckTickInfosReady(tick)) << tick;
    EXPECT_TRUE(tm.GetTickInfosDict().empty());
    Server(2, {ListOf({6})});  // a shorter list in the reused slot shows nothing of the old one
    EXPECT_EQ(ItemIds(tm.GetTickInfos(2)), (std::vector<int32_t>{6}));

    tm.ApplyWarDatas(parts, bus);
    EXPECT_FALSE(tm.GetTickValidateValue(1).has_value());
    EXPECT_TRUE(tm.ValidateTick(1, 0));
}

}  // namespace
}  // namespace battle
