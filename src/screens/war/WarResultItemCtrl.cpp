/*
 * Fills one slot of the result rows with a formation's commander, its level, and either a fallen
 * pose, a reward, or both. The slot knows its side and army index from the template, and FindItem
 * turns those into a command item. All the work happens in OnEnable, which needs the war result to
 * be set beforehand and the battle's command items to be alive still. It builds the model first,
 * and the outcome then decides between PlayDeadAnim and ShowMoney.
 */
#include "screens/war/WarResultItemCtrl.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "battle/Formation.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerManager.h"
#include "battle/WarUtils.h"
#include "data/EnumNames.h"
#include "data/FormationData.h"
#include "platform/i18n/Localization.h"
#include "platform/model/Animation.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"
#include "screens/CMDModelSlot.h"
#include "screens/ChildLookup.h"

namespace screens {

void WarResultItemCtrl::Configure(const nlohmann::json& fields) {
    using namespace platform::uifields;
    for (const auto& [key, value] : fields.items()) {
        // The type entry is no field of this component and is passed over; any other unknown key
        // throws, so a misspelt template name shows up at load.
        if (key == "type") continue;
        if (key == "isMe")
            isMe = Boolean(key, value);
        else if (key == "IdIndex")
            idIndex = Integer(key, value);
        else if (key == "CMDModelRoot")
            cmdModelRootPath = String(key, value);
        else if (key == "MoneyRoot")
            moneyRootPath = String(key, value);
        else if (key == "MoneyLbl")
            moneyLblPath = String(key, value);
        else if (key == "CMDLevel")
            cmdLevelPath = String(key, value);
        else if (key == "DeadObj")
            deadObjPath = String(key, value);
        else
            throw std::runtime_error("WarResultItemCtrl: unknown field \"" + key + "\"");
    }
}

void WarResultItemCtrl::OnCreate() {
    const platform::SceneObject& self = Object();
    cmdModelRoot = &RequireChildAt(self, cmdModelRootPath);
    moneyRoot = &RequireChildAt(self, moneyRootPath);
    moneyLbl = &RequireComponentAt<platform::UILabel>(self, moneyLblPath);
    cmdLevel = &RequireComponentAt<platform::UILabel>(self, cmdLevelPath);
    deadObj = &RequireChildAt(self, deadObjPath);
}

// Returns null when the sides are not set up or the other camp has no player. The item id is
// computed from the side's player id and this slot's index, so IdIndex must match the army index.
battle::PlayerItem_Formation* WarResultItemCtrl::FindItem() const {
    const battle::PlayerItemManager& items = battle::PlayerItemManager::Instance();
    const battle::PlayerManager* players = items.Players();
    if (players == nullptr || players->MyInfos() == nullptr) return nullptr;
    const battle::PlayerInfos* side =
        isMe ? players->MyInfos() : players->GetPlayerInfosByCampAndIndex(!players->MyInfos()->IsPlayer, 0);
    if (side == nullptr) return nullptr;
    return items.FindPlayerItem(battle::PlayerItemManager::CalItemId(side->PlayerId, idIndex));
}

void WarResultItemCtrl::OnEnable() {
    // Both start hidden, since an earlier showing may have left them on and some outcomes below
    // touch neither.
    moneyRoot->SetActive(false);
    deadObj->SetActive(false);
    const battle::PlayerItem_Formation* item = FindItem();
    // A slot is enabled only for a formation that exists, so a missing item is treated as an error
    // rather than shown empty.
    if (item == nullptr) throw std::runtime_error(Object().Name() + ": no command item for this result item");

    const int32_t levelIndex = item->FormWarData().ForLevelIndex;
    // Levels are stored from 0 and shown from 1: index 4 reads "5".
    cmdLevel->SetText(std::to_string(levelIndex + 1));
    cmdLevel->SetGradient(levelIndex > GRADIENT_LEVEL_INDEX_ABOVE);
    // Has to run before the outcome is chosen, because PlayDeadAnim uses the model without a null
    // check.
    ShowModel(*item);

    using battle::PlayerWarResultType;
    // An item without a formation counts as not ended.
    const bool ended = item->Form() != nullptr && item->Form()->IsEnd();
    const auto level = static_cast<size_t>(levelIndex);
    if (playerWarResult == PlayerWarResultType::DRAW) {
        // In a draw only formations that ended fall, on both sides, and no reward is shown.
        if (ended) PlayDeadAnim(*item);
    } else if (isMe) {
        // Own commanders fall on any result but a win, even those still standing. After a win,
        // each survivor shows diamonds for its level.
        if (playerWarResult != PlayerWarResultType::WIN || ended)
            PlayDeadAnim(*item);
        else
            ShowMoney(battle::WarUtils::DIAMONDS_REWARDS_REFS_LEVELS.at(level).GetVal());
    } else if (playerWarResult == PlayerWarResultType::WIN || ended) {
        // Enemy commanders all fall when the player wins; otherwise only the ended ones do. Each
        // fallen one shows its coins, so a lost battle can still show some.
        PlayDeadAnim(*item);
        ShowMoney(battle::WarUtils::COINS_REWARDS_REFS_LEVELS.at(level).GetVal());
    }
}

void WarResultItemCtrl::ShowModel(const battle::PlayerItem_Formation& item) {
    // Enabling the slot again would otherwise leave two models under the same root.
    if (cmdModel != nullptr) Scene().DestroyImmediate(*cmdModel);
    cmdModel = &InstantiateCMDModelIn(item.FormWarData().BaseData->WBType, *cmdModelRoot, isMe);
}

void WarResultItemCtrl::PlayDeadAnim(const battle::PlayerItem_Formation& item) {
    // The clip is named after the troop type plus the stun suffix. A model without an Animation
    // keeps its pose but still gets the dead marker.
    if (auto* player = cmdModel->GetComponent<platform::Animation>()) {
        const std::string clip =
            std::string(data::EnumName(item.FormWarData().BaseData->WBType)) + STUN_CLIP_SUFFIX;
        // The fallen pose stays once the clip has played.
        player->AddClip(clip).wrapMode = platform::ClipWrapMode::ClampForever;
        player->Play(clip);
    }
    deadObj->SetActive(true);
}

void WarResultItemCtrl::ShowMoney(int32_t amount) {
    moneyRoot->SetActive(true);
    moneyLbl->SetText(platform::Localization::Instance().Format("+ {0}", amount));
}

void WarResultItemCtrl::OnDestroy() {
    // Only the pointer is dropped; the model is not destroyed from here.
    cmdModel = nullptr;
}

}  // namespace screens
