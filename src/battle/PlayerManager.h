#pragma once
// The sides of one battle: owns their PlayerInfos records, by id and in creation order, and
// knows which one is the local player's. Made by the war lifecycle when a battle starts
// matching and kept until the next battle. Records handed out stay valid for the manager's
// whole life, even after RemovePlayerInfos, because formations and units keep pointers to their
// side. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "battle/PlayerInfos.h"
#include "core/MFList.h"

namespace battle {

class PlayerManager {
public:
    // The local player's id; this game has one device and one local player.
    static constexpr int32_t MyId = 0;
    // A resource folder of per-player AI data; nothing is read from it.
    static constexpr const char* AI_DATA_PATH = "DB/AI/";

    PlayerManager() = default;
    PlayerManager(const PlayerManager&) = delete;
    PlayerManager& operator=(const PlayerManager&) = delete;

    // A fresh record with an empty name and army; one with the same id is removed first.
    // `isControlled` is forced for MyId, whose record becomes MyInfos.
    PlayerInfos* CreateNewPlayer(int32_t playerId, bool isPlayer, bool isControlled);
    // Unknown and null records are ignored.
    void RemovePlayerInfos(PlayerInfos* playerInfos);

    PlayerInfos* GetPlayerInfosByPlayerId(int32_t playerId) const;
    // std::out_of_range outside 0..PlayerCount()-1.
    PlayerInfos* GetPlayerInfosByIndex(int32_t index) const;
    // The index-th record of one side in creation order, or null.
    PlayerInfos* GetPlayerInfosByCampAndIndex(bool isPlayer, int32_t index) const;
    PlayerInfos* GetPlayerPlayerInfosByIndex(int32_t index) const {
        return GetPlayerInfosByCampAndIndex(true, index);
    }
    PlayerInfos* GetOpponentPlayerInfosByIndex(int32_t index) const {
        return GetPlayerInfosByCampAndIndex(false, index);
    }

    int32_t PlayerCount() const { return mPlayerInfosList.size; }
    int32_t PlayerPlayerCount() const { return CampCount(true); }
    int32_t OpponentPlayerCount() const { return CampCount(false); }
    core::MFList<int32_t> GetAllPlayerIdsList() const;

    // The local player's record, or null before it is created or after it was removed.
    PlayerInfos* MyInfos() const { return myInfos; }

private:
    int32_t CampCount(bool isPlayer) const;

    std::map<int32_t, PlayerInfos*> mPlayerIdDict;
    core::MFList<PlayerInfos*> mPlayerInfosList;
    PlayerInfos* myInfos = nullptr;
    // Every record ever made, removed ones included, so that no side pointer dangles mid-battle.
    std::vector<std::unique_ptr<PlayerInfos>> ownedInfos;
};

}  // namespace battle
