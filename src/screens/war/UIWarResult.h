#pragma once
// The result window ("UIWarResult"): victory, defeat or draw (with the trophy in a won normal
// battle), a centred row of result items for each side's formations, and the buttons to go on:
// the group with the review request when the player fielded more than three formations, the
// plain group otherwise. Created by the war lifecycle once the ending has played, given the
// local player's result and the battle type, then shown; it reads the battle's sides and command
// items, which must live until the war's end. Main thread only.
//
// Template fields: child paths "VictoryRoot", "DefeatRoot", "DrawRoot", "TrophysRoot",
// "NormalBtnsRoot", "ReviewBtnsRoot", "AmazoneBtnsRoot", "MyItemsRoot", "EnemyItemsRoot" (their
// children carry WarResultItemCtrl, child i for army index i), and "ItemSize" (UI units between
// neighbouring items).
#include <cstdint>
#include <string>

#include "battle/WarResultType.h"
#include "screens/UIBehaviour.h"

namespace screens {

class UIWarResult final : public UIBehaviour {
public:
    static constexpr std::string_view WND_NAME = "UIWarResult";
    // More own formations than this bring the review request.
    static constexpr int32_t REVIEW_MIN_FORMATIONS = 4;

    // Before the window is shown.
    void SetWarResult(battle::PlayerWarResultType playerWarResult, int32_t battleType);
    battle::PlayerWarResultType PlayerWarResult() const { return playerWarResult; }

    platform::SceneObject* VictoryRoot() const { return victoryRoot; }
    platform::SceneObject* DefeatRoot() const { return defeatRoot; }
    platform::SceneObject* DrawRoot() const { return drawRoot; }
    platform::SceneObject* TrophysRoot() const { return trophysRoot; }
    platform::SceneObject* NormalBtnsRoot() const { return normalBtnsRoot; }
    platform::SceneObject* ReviewBtnsRoot() const { return reviewBtnsRoot; }
    platform::SceneObject* AmazoneBtnsRoot() const { return amazoneBtnsRoot; }
    platform::SceneObject* MyItemsRoot() const { return myItemsRoot; }
    platform::SceneObject* EnemyItemsRoot() const { return enemyItemsRoot; }
    float ItemSize() const { return itemSize; }
    // Esc goes on as the continue button does: the war ends and the menu follows.
    void OnEscape() override;

protected:
    bool ConfigureField(const std::string& key, const nlohmann::json& value) override;
    void OnInit() override;
    void OnEnable() override;

private:
    void ShowItems(platform::SceneObject& itemsRoot, int32_t count);

    std::string victoryPath = "VictoryRoot";
    std::string defeatPath = "DefeatRoot";
    std::string drawPath = "DrawRoot";
    std::string trophysPath = "VictoryRoot/TrophysRoot";
    std::string normalBtnsPath = "NormalBtnsRoot";
    std::string reviewBtnsPath = "ReviewBtnsRoot";
    std::string amazoneBtnsPath = "AmazoneBtnsRoot";
    std::string myItemsPath = "MyItemsRoot";
    std::string enemyItemsPath = "EnemyItemsRoot";
    float itemSize = 150.0f;

    platform::SceneObject* victoryRoot = nullptr;
    platform::SceneObject* defeatRoot = nullptr;
    platform::SceneObject* drawRoot = nullptr;
    platform::SceneObject* trophysRoot = nullptr;
    platform::SceneObject* normalBtnsRoot = nullptr;
    platform::SceneObject* reviewBtnsRoot = nullptr;
    platform::SceneObject* amazoneBtnsRoot = nullptr;
    platform::SceneObject* myItemsRoot = nullptr;
    platform::SceneObject* enemyItemsRoot = nullptr;
    battle::PlayerWarResultType playerWarResult = battle::PlayerWarResultType::NONE;
    int32_t battleType = 0;
};

}  // namespace screens
