#pragma once
// One formation on the result window: its commander, level and fate. When it comes up it finds
// its command item (the local player's side if isMe, else the first player of the other side;
// the item of army index IdIndex), shows the commander and its level, and by the war's result
// either the dead mark (the stunned commander) or the reward the formation brought: the gem
// reward of an own formation that stood through a win, the gold reward of an enemy formation
// destroyed, or of every enemy formation in a win. In a draw only the fallen are marked. Made with
// the result window's template; the window gives it the result before it comes up. The command
// items must still exist (they live until the war's end).
//
// Template fields: "isMe": bool, "IdIndex": army index, and child paths "CMDModelRoot",
// "MoneyRoot", "MoneyLbl", "CMDLevel", "DeadObj".
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "battle/WarResultType.h"
#include "platform/scene/Component.h"

namespace battle {
class PlayerItem_Formation;
}
namespace platform {
class SceneObject;
class UILabel;
}  // namespace platform

namespace screens {

class WarResultItemCtrl final : public platform::Component {
public:
    // Levels above this show their number in the label's gradient.
    static constexpr int32_t GRADIENT_LEVEL_INDEX_ABOVE = 7;
    // The model clip of a fallen commander: the kind's name and this.
    static constexpr const char* STUN_CLIP_SUFFIX = "_STUN";

    void SetPlayerWarResult(battle::PlayerWarResultType result) { playerWarResult = result; }
    bool IsMe() const { return isMe; }
    int32_t IdIndex() const { return idIndex; }
    platform::SceneObject* CMDModel() const { return cmdModel; }
    platform::SceneObject* MoneyRoot() const { return moneyRoot; }
    platform::UILabel* MoneyLbl() const { return moneyLbl; }
    platform::UILabel* CMDLevel() const { return cmdLevel; }
    platform::SceneObject* DeadObj() const { return deadObj; }

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    battle::PlayerItem_Formation* FindItem() const;
    void ShowModel(const battle::PlayerItem_Formation& item);
    void PlayDeadAnim(const battle::PlayerItem_Formation& item);
    void ShowMoney(int32_t amount);

    bool isMe = false;
    int32_t idIndex = 0;
    std::string cmdModelRootPath = "CMDModelRoot";
    std::string moneyRootPath = "MoneyRoot";
    std::string moneyLblPath = "MoneyRoot/MoneyLbl";
    std::string cmdLevelPath = "CMDLevel";
    std::string deadObjPath = "DeadObj";

    platform::SceneObject* cmdModelRoot = nullptr;
    platform::SceneObject* cmdModel = nullptr;
    platform::SceneObject* moneyRoot = nullptr;
    platform::UILabel* moneyLbl = nullptr;
    platform::UILabel* cmdLevel = nullptr;
    platform::SceneObject* deadObj = nullptr;
    battle::PlayerWarResultType playerWarResult = battle::PlayerWarResultType::NONE;
};

}  // namespace screens
