/*
 * Stores the notifications of all ticks in one flat list, each tick holding its offset and count,
 * and hands the recorded sides back to a player manager.
 */
#include "battle/replay/WarReplay.h"

#include "battle/PlayerManager.h"

namespace battle {

// With 3 notifications in tick 1 and 2 in tick 2, tick 2 yields elements 3 and 4. The view points
// into the list, so a later AddTick can invalidate it.
std::span<const Notification> WarReplay::TickNotifications(int32_t tick) const {
    const ReplayTick& entry = Tick(tick);
    return std::span<const Notification>(notifications)
        .subspan(static_cast<size_t>(entry.firstNotification), static_cast<size_t>(entry.notificationCount));
}

void WarReplay::AddTick(int32_t checkValue, uint32_t stateDigest,
                        std::span<const Notification> tickNotifications) {
    ReplayTick entry;
    entry.checkValue = checkValue;
    entry.stateDigest = stateDigest;
    // Taken before the insert, while the list's size is still this tick's offset.
    entry.firstNotification = static_cast<int32_t>(notifications.size());
    entry.notificationCount = static_cast<int32_t>(tickNotifications.size());
    notifications.insert(notifications.end(), tickNotifications.begin(), tickNotifications.end());
    ticks.push_back(entry);
}

void WarReplay::CreatePlayers(PlayerManager& players) const {
    for (const ReplaySide& side : sides) {
        PlayerInfos* infos = players.CreateNewPlayer(side.playerId, side.isPlayer, side.isControlled);
        infos->Name = side.name;
        for (const data::FormationWarData& entry : side.army) infos->FDataList.Add(entry);
    }
}

}  // namespace battle
