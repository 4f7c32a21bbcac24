/*
 * Checks how the battle's player records are made, replaced, removed and looked up by id, by index
 * and by side. The manager owns the records and lists them in the order they were made. A record
 * that leaves the lists stays readable for whoever still holds its pointer.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "battle/PlayerManager.h"

namespace battle {
namespace {

// Copies the ids into a plain vector so that content and order compare in one step.
std::vector<int32_t> Ids(const PlayerManager& players) {
    std::vector<int32_t> ids;
    for (int32_t id : players.GetAllPlayerIdsList()) ids.push_back(id);
    return ids;
}

TEST(PlayerManagerTest, CreatesRecordsPerSideAndFindsThemByIdIndexAndCamp) {
    PlayerManager players;
    PlayerInfos* opponent = players.CreateNewPlayer(1, false, false);
    PlayerInfos* me = players.CreateNewPlayer(PlayerManager::MyId, true, false);
    PlayerInfos* ally = players.CreateNewPlayer(7, true, true);

    // The local player is driven here whatever the caller asked; others only when asked.
    EXPECT_TRUE(me->IsControlled);
    EXPECT_FALSE(opponent->IsControlled);
    EXPECT_TRUE(ally->IsControlled);
    EXPECT_TRUE(me->Name.empty());
    EXPECT_EQ(me->FDataList.size, 0);
    EXPECT_EQ(players.MyInfos(), me);

    EXPECT_EQ(Ids(players), (std::vector<int32_t>{1, 0, 7}));
    EXPECT_EQ(players.PlayerCount(), 3);
    EXPECT_EQ(players.PlayerPlayerCount(), 2);
    EXPECT_EQ(players.OpponentPlayerCount(), 1);
    EXPECT_EQ(players.GetPlayerInfosByPlayerId(7), ally);
    EXPECT_EQ(players.GetPlayerInfosByPlayerId(2), nullptr);
    EXPECT_EQ(players.GetPlayerInfosByIndex(0), opponent);
    // The index over all players throws past its end, while the index within one side answers
    // null, as it does for -1.
    EXPECT_THROW(players.GetPlayerInfosByIndex(3), std::out_of_range);
    EXPECT_EQ(players.GetPlayerPlayerInfosByIndex(0), me);
    EXPECT_EQ(players.GetPlayerPlayerInfosByIndex(1), ally);
    EXPECT_EQ(players.GetPlayerPlayerInfosByIndex(2), nullptr);
    EXPECT_EQ(players.GetOpponentPlayerInfosByIndex(0), opponent);
    EXPECT_EQ(players.GetOpponentPlayerInfosByIndex(1), nullptr);
    EXPECT_EQ(players.GetPlayerInfosByCampAndIndex(true, -1), nullptr);
}

TEST(PlayerManagerTest, ReplacedAndRemovedRecordsLeaveTheListsButStayValid) {
    PlayerManager players;
    PlayerInfos* first = players.CreateNewPlayer(PlayerManager::MyId, true, true);
    players.CreateNewPlayer(1, false, false);
    first->Name = "kept";

    // Same id again: the old record goes, the new one is appended and becomes MyInfos.
    PlayerInfos* second = players.CreateNewPlayer(PlayerManager::MyId, false, true);
    EXPECT_NE(first, second);
    // MyInfos goes by the id alone: the new record was made for the other side and is still the
    // one returned.
    EXPECT_EQ(players.MyInfos(), second);
    EXPECT_EQ(Ids(players), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(first->Name, "kept");  // still readable by whatever held it

    // None of the next three is listed: a record made outside the manager, null, and one already
    // replaced. The count has to stay at 2.
    PlayerInfos stranger;
    players.RemovePlayerInfos(&stranger);
    players.RemovePlayerInfos(nullptr);
    players.RemovePlayerInfos(first);  // already removed
    EXPECT_EQ(players.PlayerCount(), 2);

    // Removing the local player has to clear MyInfos too, or it would go on naming an unlisted
    // record.
    players.RemovePlayerInfos(second);
    EXPECT_EQ(players.MyInfos(), nullptr);
    EXPECT_EQ(players.GetPlayerInfosByPlayerId(PlayerManager::MyId), nullptr);
    EXPECT_EQ(Ids(players), (std::vector<int32_t>{1}));
    EXPECT_EQ(players.OpponentPlayerCount(), 1);
}

}  // namespace
}  // namespace battle
