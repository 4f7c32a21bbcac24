/*
 * Builds command items from the army entries of both sides and carries commands from a queue to
 * those items. A war runs Reset, then ApplyWarDatas, which stores the war's managers before
 * building the items that depend on them; Clear takes it all down again.
 * TakeItemNotificationsByTick hands out the queued notifications, and a tick's list enters through
 * ProcessItems, which decodes its entries and applies them to the items they name. The store owns
 * the items, while the list, the lookup table and the selection hold plain pointers to them.
 */
#include "battle/PlayerItemManager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "battle/Formation.h"
#include "battle/FormationManager.h"
#include "battle/TickManager.h"
#include "battle/WarScene.h"
#include "platform/Profile.h"

namespace battle {

PlayerItemManager& PlayerItemManager::Instance() {
    static PlayerItemManager instance;
    return instance;
}

PlayerItemManager::~PlayerItemManager() {
    Clear();
}

void PlayerItemManager::Reset() {
    // Clear also nulls the war's manager pointers, so Reset has to run before ApplyWarDatas sets
    // them.
    if (!itemStorage.empty()) Clear();
    mPlayerItemList = {};
    mPlayerItemDict.clear();
    mNotificationList = {};
    curSelectedPlayerForItem = nullptr;
    FormationItemInput::ResetTutorial();
}

void PlayerItemManager::ApplyWarDatas(PlayerManager& playerManager_, FormationManager& formationManager_,
                                      WarScene* scene_, IWarClickHandlers* warInputCtrl_,
                                      TickManager& tickManager_, core::ClientEventManager& eventManager_) {
    playerManager = &playerManager_;
    formationManager = &formationManager_;
    scene = scene_;
    warInputCtrl = warInputCtrl_;
    tickManager = &tickManager_;
    eventManager = &eventManager_;
    mNotificationList.Allocate(RESERVED_QUEUED_NOTIFICATIONS);
    CreatePlayerItemForAllPlayers();
}

void PlayerItemManager::CreatePlayerItemForAllPlayers() {
    CreatePlayerItems(playerManager->GetPlayerPlayerInfosByIndex(0));
    CreatePlayerItems(playerManager->GetOpponentPlayerInfosByIndex(0));
}

void PlayerItemManager::CreatePlayerItems(PlayerInfos* playerInfos) {
    if (playerInfos == nullptr) return;
    for (int32_t index = 0; index < playerInfos->FDataList.size; ++index) {
        const int32_t itemId = CalItemId(playerInfos->PlayerId, index);
        // The id comes from the player id and the army index; if it is already taken, the earlier
        // item keeps it and this entry gets none.
        if (mPlayerItemDict.contains(itemId)) continue;
        // The vector may move its unique_ptrs as it grows, but not the items themselves, so the
        // raw pointers stored below stay valid.
        auto& item = itemStorage.emplace_back(std::make_unique<PlayerItem_Formation>(
            itemId, *playerInfos, playerInfos->FDataList[index], *this));
        mPlayerItemList.Add(item.get());
        mPlayerItemDict[itemId] = item.get();
    }
}

void PlayerItemManager::Clear() {
    mNotificationList.Clear();
    while (mPlayerItemList.size > 0) {
        PlayerItem_Formation* item = mPlayerItemList[mPlayerItemList.size - 1];
        // Destroy runs while the managers are still set and the item is still registered. Its id
        // is read afterwards, so the object itself must survive until itemStorage is cleared.
        item->Destroy();
        mPlayerItemDict.erase(item->ItemId());
        mPlayerItemList.FastRemoveAt(mPlayerItemList.size - 1);
    }
    mPlayerItemList.Release();
    mPlayerItemDict.clear();
    mNotificationList.Release();
    // Dropped without calling OnUnselected, unlike in the unselect methods.
    curSelectedPlayerForItem = nullptr;
    itemStorage.clear();
    // The war's managers go with the war; the screens ask for its sides only while it lasts.
    playerManager = nullptr;
    formationManager = nullptr;
    scene = nullptr;
    warInputCtrl = nullptr;
    tickManager = nullptr;
    FormationItemInput::ResetTutorial();
}

PlayerItem_Formation* PlayerItemManager::GetPlayerItem(int32_t playerId, int32_t index) const {
    return GetPlayerItem(CalItemId(playerId, index));
}

PlayerItem_Formation* PlayerItemManager::GetPlayerItem(int32_t itemId) const {
    PlayerItem_Formation* item = FindPlayerItem(itemId);
    if (item == nullptr)
        throw std::out_of_range(fmt::format("PlayerItemManager: no command item {}", itemId));
    return item;
}

PlayerItem_Formation* PlayerItemManager::FindPlayerItem(int32_t itemId) const {
    auto it = mPlayerItemDict.find(itemId);
    return it == mPlayerItemDict.end() ? nullptr : it->second;
}

PlayerItem_Formation* PlayerItemManager::GetPlayerItem(Formation* formation) const {
    // An item can have no formation, so a null argument would otherwise match the first such item.
    if (formation == nullptr) return nullptr;
    for (PlayerItem_Formation* item : mPlayerItemList)
        if (item->Form() == formation) return item;
    return nullptr;
}

void PlayerItemManager::TakeItemNotificationsByTick(NotificationList& into) {
    // Appends to whatever the caller's list already holds; emptying the queue afterwards means a
    // notification is handed out once.
    for (const Notification& infos : mNotificationList) into.Add(infos);
    mNotificationList.Clear();
}

void PlayerItemManager::ProcessItems(const NotificationList* items) {
    PROFILE_SCOPE("Tick.Commands");
    if (items == nullptr) return;
    for (const Notification& infos : *items) {
        // Without its item or its type a notification cannot be applied; dropping it keeps the
        // tick going where a failed lookup would stop every later tick.
        const std::optional<WarCommand> command = WarCommandCodec::Decode(infos);
        if (!command) continue;
        // Uses the lookup that returns null, so a command for an unknown item is dropped where
        // GetPlayerItem would throw.
        if (PlayerItem_Formation* item = FindPlayerItem(CommandItemId(*command))) item->Apply(*command);
    }
}

void PlayerItemManager::UpdatePlayerItems_OnTick(int32_t tick) {
    // Runs from the end, so the opponent's items, created second, update before the player's.
    for (int32_t i = mPlayerItemList.size - 1; i >= 0; --i) mPlayerItemList[i]->Update_PerTick(tick);
}

void PlayerItemManager::OnSelectedPlayerFormationItem(PlayerItem_Formation* playerForItem) {
    if (playerForItem == curSelectedPlayerForItem) return;
    if (curSelectedPlayerForItem != nullptr) curSelectedPlayerForItem->Input().OnUnselected();
    // Stored before the callback, so the new item is already the current selection when its
    // OnSelected runs.
    curSelectedPlayerForItem = playerForItem;
    if (playerForItem != nullptr) playerForItem->Input().OnSelected();
}

void PlayerItemManager::OnUnselectedPlayerFormationItem(PlayerItem_Formation* playerForItem) {
    if (playerForItem == nullptr || playerForItem != curSelectedPlayerForItem) return;
    // Cleared before the callback, so a nested unselect call finds nothing selected and returns.
    curSelectedPlayerForItem = nullptr;
    playerForItem->Input().OnUnselected();
}

void PlayerItemManager::UnSelectCurPlayerForItem() {
    if (curSelectedPlayerForItem == nullptr) return;
    PlayerItem_Formation* item = curSelectedPlayerForItem;
    curSelectedPlayerForItem = nullptr;
    item->Input().OnUnselected();
}

bool PlayerItemManager::IsMyInfosPlayer() const {
    const PlayerInfos* myInfos = playerManager ? playerManager->MyInfos() : nullptr;
    // Without a war or a local record, the answer defaults to the player's side.
    return myInfos == nullptr || myInfos->IsPlayer;
}

std::vector<WarResult::Item> PlayerItemManager::GetWarResultItems() const {
    const bool myIsPlayer = IsMyInfosPlayer();
    std::vector<WarResult::Item> items;
    for (const PlayerItem_Formation* item : GetAllPlayerItemCopyList()) {
        const Formation* form = item->Form();
        // An item is the local player's when both flags agree: for a local player on the
        // opponent's side, an opponent item compares false with false, which gives true. BaseData
        // must be set here, and an item without a formation is reported as not ended.
        items.push_back({item->IsPlayer() == myIsPlayer, item->FormWarData().BaseData->WBType,
                         item->FormWarData().ForLevelIndex, form != nullptr && form->IsEnd()});
    }
    return items;
}

}  // namespace battle
