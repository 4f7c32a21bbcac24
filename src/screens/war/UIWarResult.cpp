/*
 * Lays out the outcome of a finished battle. SetWarResult only stores the result and battle type,
 * and OnEnable turns them into visible groups, so the result must be set before the window is
 * enabled. OnEnable also counts both sides' formations, which decides the length of the two item
 * rows and which button group appears. ShowItems places each row and hands the result on to the
 * items, which then fill themselves in when they are activated.
 */
#include "screens/war/UIWarResult.h"

#include <nlohmann/json.hpp>

#include "battle/PlayerItemManager.h"
#include "battle/PlayerManager.h"
#include "battle/WarResult.h"
#include "battle/war/WarManager.h"
#include "platform/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIFields.h"
#include "screens/war/WarResultItemCtrl.h"

namespace screens {

// The keys for child paths share one assignment through a member pointer; ItemSize is handled
// apart because it is a number. Anything else goes to the base class.
bool UIWarResult::ConfigureField(const std::string& key, const nlohmann::json& value) {
    using platform::uifields::String;
    std::string* path = key == "VictoryRoot"       ? &victoryPath
                        : key == "DefeatRoot"      ? &defeatPath
                        : key == "DrawRoot"        ? &drawPath
                        : key == "TrophysRoot"     ? &trophysPath
                        : key == "NormalBtnsRoot"  ? &normalBtnsPath
                        : key == "ReviewBtnsRoot"  ? &reviewBtnsPath
                        : key == "AmazoneBtnsRoot" ? &amazoneBtnsPath
                        : key == "MyItemsRoot"     ? &myItemsPath
                        : key == "EnemyItemsRoot"  ? &enemyItemsPath
                                                   : nullptr;
    if (path != nullptr) {
        *path = String(key, value);
        return true;
    }
    if (key == "ItemSize") {
        itemSize = platform::uifields::Number(key, value);
        return true;
    }
    return UIBehaviour::ConfigureField(key, value);
}

void UIWarResult::OnInit() {
    victoryRoot = &RequireChild(victoryPath);
    defeatRoot = &RequireChild(defeatPath);
    drawRoot = &RequireChild(drawPath);
    trophysRoot = &RequireChild(trophysPath);
    normalBtnsRoot = &RequireChild(normalBtnsPath);
    reviewBtnsRoot = &RequireChild(reviewBtnsPath);
    amazoneBtnsRoot = &RequireChild(amazoneBtnsPath);
    myItemsRoot = &RequireChild(myItemsPath);
    enemyItemsRoot = &RequireChild(enemyItemsPath);
}

void UIWarResult::OnEscape() {
    if (battle::WarManager* war = battle::WarManager::Instance()) war->QuitWar();
}

// Changes nothing on screen by itself: a call while the window is already up shows only at the
// next enable.
void UIWarResult::SetWarResult(battle::PlayerWarResultType result, int32_t type) {
    playerWarResult = result;
    battleType = type;
}

void UIWarResult::OnEnable() {
    using battle::PlayerWarResultType;
    const bool win = playerWarResult == PlayerWarResultType::WIN;
    const bool lose = playerWarResult == PlayerWarResultType::LOSE;
    victoryRoot->SetActive(win);
    trophysRoot->SetActive(win && battleType == battle::WarResult::WAR_BATTLE_TYPE_NORMAL);
    defeatRoot->SetActive(lose);
    // Draw is whatever is neither a win nor a loss, so the initial NONE also shows the draw group.
    drawRoot->SetActive(!win && !lose);

    const battle::PlayerManager* players = battle::PlayerItemManager::Instance().Players();
    const battle::PlayerInfos* me = players != nullptr ? players->MyInfos() : nullptr;
    // The opponent is the first player of the other camp. The null check on the local player also
    // covers missing sides, since me is null in both cases.
    const battle::PlayerInfos* them =
        me != nullptr ? players->GetPlayerInfosByCampAndIndex(!me->IsPlayer, 0) : nullptr;
    // An unknown side counts as zero formations, which hides its whole row.
    const int32_t mine = me != nullptr ? me->FDataList.size : 0;
    ShowItems(*myItemsRoot, mine);
    ShowItems(*enemyItemsRoot, them != nullptr ? them->FDataList.size : 0);

    // The two groups exclude each other: 3 own formations bring the plain buttons, 4 bring the
    // review group.
    reviewBtnsRoot->SetActive(mine >= REVIEW_MIN_FORMATIONS);
    normalBtnsRoot->SetActive(mine < REVIEW_MIN_FORMATIONS);
    amazoneBtnsRoot->SetActive(false);
}

void UIWarResult::ShowItems(platform::SceneObject& itemsRoot, int32_t count) {
    const auto& items = itemsRoot.Children();
    // The template has a fixed number of items. Formations beyond them are logged and not shown,
    // and the rest of the window still works.
    if (static_cast<size_t>(count) > items.size())
        platform::Log(platform::LogCategory::Ui, "UIWarResult: {} has {} items for {} formations",
                      itemsRoot.Name(), items.size(), count);
    for (size_t i = 0; i < items.size(); ++i) {
        platform::SceneObject& child = *items[i];
        const bool shown = static_cast<int32_t>(i) < count;
        if (shown) {
            platform::Transform& transform = child.GetTransform();
            platform::Vec3 position = transform.LocalPosition();
            // Centres the row on x = 0 using the formation count: with ItemSize 150, three items
            // stand at -150, 0 and 150, and four at -225, -75, 75 and 225. Only x changes; y and z
            // stay as the template has them.
            position.x = itemSize * (static_cast<float>(i) - static_cast<float>(count - 1) / 2.0f);
            transform.SetLocalPosition(position);
            // Must come before the activation below, because the item reads the result in its
            // OnEnable to choose between the fallen pose and the reward.
            if (auto* item = child.GetComponent<WarResultItemCtrl>())
                item->SetPlayerWarResult(playerWarResult);
        }
        // Items past the count are switched off, so they never look up a formation that does not
        // exist.
        child.SetActive(shown);
    }
}

}  // namespace screens
