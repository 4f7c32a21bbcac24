/*
 * Keeps the records of a battle in three places: a lookup by id, a list in creation order, and the
 * storage that owns them. Creating fills all three, while removing touches the first two and
 * leaves the record alive for those still pointing at it. Lookups by position or side walk the
 * list, so creation order determines their results.
 */
#include "battle/PlayerManager.h"

#include <fmt/format.h>

#include <stdexcept>

namespace battle {

PlayerInfos* PlayerManager::CreateNewPlayer(int32_t playerId, bool isPlayer, bool isControlled) {
    // A replaced id loses its place in the order: the new record goes to the end of the list, and
    // indexes after the old one shift down.
    if (PlayerInfos* existing = GetPlayerInfosByPlayerId(playerId)) RemovePlayerInfos(existing);
    auto& infos = ownedInfos.emplace_back(std::make_unique<PlayerInfos>());
    infos->PlayerId = playerId;
    infos->IsPlayer = isPlayer;
    infos->IsControlled = isControlled || playerId == MyId;
    mPlayerIdDict[playerId] = infos.get();
    mPlayerInfosList.Add(infos.get());
    if (playerId == MyId) myInfos = infos.get();
    return infos.get();
}

void PlayerManager::RemovePlayerInfos(PlayerInfos* playerInfos) {
    if (playerInfos == nullptr) return;
    auto it = mPlayerIdDict.find(playerInfos->PlayerId);
    // The id alone is not enough: an already removed record may share its id with its replacement,
    // which must stay registered.
    if (it == mPlayerIdDict.end() || it->second != playerInfos) return;
    mPlayerIdDict.erase(it);
    mPlayerInfosList.Remove(playerInfos);
    if (myInfos == playerInfos) myInfos = nullptr;
}

PlayerInfos* PlayerManager::GetPlayerInfosByPlayerId(int32_t playerId) const {
    auto it = mPlayerIdDict.find(playerId);
    return it == mPlayerIdDict.end() ? nullptr : it->second;
}

PlayerInfos* PlayerManager::GetPlayerInfosByIndex(int32_t index) const {
    if (index < 0 || index >= mPlayerInfosList.size)
        throw std::out_of_range(
            fmt::format("PlayerManager: no player at index {} of {}", index, mPlayerInfosList.size));
    return mPlayerInfosList[index];
}

PlayerInfos* PlayerManager::GetPlayerInfosByCampAndIndex(bool isPlayer, int32_t index) const {
    if (index < 0) return nullptr;
    for (PlayerInfos* infos : mPlayerInfosList) {
        if (infos->IsPlayer != isPlayer) continue;
        // The index counts down on records of the wanted side only. With sides player, opponent,
        // player and index 1, the first record lowers it to 0, the second is skipped and the third
        // is returned.
        if (index-- == 0) return infos;
    }
    return nullptr;
}

core::MFList<int32_t> PlayerManager::GetAllPlayerIdsList() const {
    core::MFList<int32_t> ids;
    for (const PlayerInfos* infos : mPlayerInfosList) ids.Add(infos->PlayerId);
    return ids;
}

int32_t PlayerManager::CampCount(bool isPlayer) const {
    int32_t count = 0;
    for (const PlayerInfos* infos : mPlayerInfosList)
        if (infos->IsPlayer == isPlayer) ++count;
    return count;
}

}  // namespace battle
