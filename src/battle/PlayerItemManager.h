#pragma once
// Owns the command items of the current battle (one per formation a side fields), the queue of
// notifications waiting for the next tick and the local player's one selection. Reset and given
// the war's managers while a battle loads, driven by the tick (notifications, per-tick work) and
// by taps, cleared at the war's end, which frees every item. The war's managers it was given
// must outlive the battle. Also answers the battlefield's picking questions. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "battle/IFormItemDirectory.h"
#include "battle/Notification.h"
#include "battle/PlayerItem_Formation.h"
#include "battle/PlayerManager.h"
#include "battle/WarCommand.h"
#include "battle/WarCommandCodec.h"
#include "battle/WarResult.h"
#include "battle/input/IWarClickHandlers.h"
#include "core/ClientEventManager.h"
#include "core/MFList.h"

namespace battle {

class FormationManager;
class TickManager;
class WarScene;

class PlayerItemManager : public IFormItemDirectory {
public:
    // Item id = index in the side's army + 100 x player id.
    static constexpr int32_t BASE_ITEM_ID_REF_PLAYER_ID_FACTOR = 100;
    // Notifications the queue has room for from ApplyWarDatas on: one command per item of two
    // full sides fits; it grows only beyond.
    static constexpr int32_t RESERVED_QUEUED_NOTIFICATIONS = 32;

    static PlayerItemManager& Instance();
    // A manager of its own for tests and batch runs; the game uses Instance().
    PlayerItemManager() = default;
    ~PlayerItemManager() override;
    PlayerItemManager(const PlayerItemManager&) = delete;
    PlayerItemManager& operator=(const PlayerItemManager&) = delete;

    static int32_t CalItemId(int32_t playerId, int32_t index) {
        return index + BASE_ITEM_ID_REF_PLAYER_ID_FACTOR * playerId;
    }
    // The selected command item, or null.
    PlayerItem_Formation* CurSelectedPlayerForItem() const { return curSelectedPlayerForItem; }

    // War loading step 0: no items, no queue, no selection (items a previous war left are ended).
    void Reset();
    // War loading step 2: takes the war's managers and creates the command items, the first
    // player-side record's army first, then the first opponent record's. `scene` and
    // `warInputCtrl` may be null (no battlefield, no tap stack).
    void ApplyWarDatas(PlayerManager& playerManager, FormationManager& formationManager, WarScene* scene,
                       IWarClickHandlers* warInputCtrl, TickManager& tickManager,
                       core::ClientEventManager& eventManager = core::ClientEventManager::Instance());
    // War end: ends every item, last first, and frees them; empties the queue and the selection.
    void Clear();

    // std::out_of_range for an id that names no item.
    PlayerItem_Formation* GetPlayerItem(int32_t playerId, int32_t index) const;
    PlayerItem_Formation* GetPlayerItem(int32_t itemId) const;
    // Null when no item has that id.
    PlayerItem_Formation* FindPlayerItem(int32_t itemId) const;
    PlayerItem_Formation* GetPlayerItem(Formation* formation) const override;
    core::MFList<PlayerItem_Formation*> GetAllPlayerItemCopyList() const { return mPlayerItemList; }
    const core::MFList<PlayerItem_Formation*>& PlayerItemList() const { return mPlayerItemList; }

    void NotifyItemInfos(const Notification& itemInfos) { mNotificationList.Add(itemInfos); }
    // Queues the command's notification table for the next tick.
    void NotifyCommand(const WarCommand& command) { NotifyItemInfos(WarCommandCodec::Encode(command)); }
    // The queue appended to `into` in queue order; the queue is emptied and keeps its storage,
    // so queuing and taking allocate nothing once both have room. Once per tick start.
    void TakeItemNotificationsByTick(NotificationList& into);
    const NotificationList& PendingNotifications() const { return mNotificationList; }
    // Applies a tick's notifications in order. Those that decode to no command, or name no item,
    // are skipped; a null list does nothing.
    void ProcessItems(const NotificationList* items);
    // Every item's per-tick work, last item first.
    void UpdatePlayerItems_OnTick(int32_t tick);

    void OnSelectedPlayerFormationItem(PlayerItem_Formation* playerForItem) override;
    void OnUnselectedPlayerFormationItem(PlayerItem_Formation* playerForItem);
    // The battle screen's hide-panel button.
    void UnSelectCurPlayerForItem();
    bool IsMyInfosPlayer() const override;

    // What the war's payout reads of every item, in list order.
    std::vector<WarResult::Item> GetWarResultItems() const;

    // The war's managers, for the items; null before ApplyWarDatas and after Clear.
    PlayerManager* Players() const { return playerManager; }
    FormationManager* Formations() const { return formationManager; }
    WarScene* Scene() const { return scene; }
    IWarClickHandlers* WarInputCtrl() const { return warInputCtrl; }
    TickManager* Ticks() const { return tickManager; }
    core::ClientEventManager& Events() const { return *eventManager; }

private:
    void CreatePlayerItemForAllPlayers();
    void CreatePlayerItems(PlayerInfos* playerInfos);

    core::MFList<PlayerItem_Formation*> mPlayerItemList;
    std::map<int32_t, PlayerItem_Formation*> mPlayerItemDict;
    NotificationList mNotificationList;
    // The items of this battle, for ownership only.
    std::vector<std::unique_ptr<PlayerItem_Formation>> itemStorage;

    PlayerManager* playerManager = nullptr;
    FormationManager* formationManager = nullptr;
    WarScene* scene = nullptr;
    IWarClickHandlers* warInputCtrl = nullptr;
    TickManager* tickManager = nullptr;
    PlayerItem_Formation* curSelectedPlayerForItem = nullptr;
    core::ClientEventManager* eventManager = &core::ClientEventManager::Instance();
};

}  // namespace battle
