#pragma once
// One column of fixed attributes on the commander details window, for the commander himself or
// for his troops, in a chosen initial formation: hit, critical, dodge and block chances in per
// cent, move and attack speeds, attack range, and whether attacks strike one target or an area.
// The values are the level-1 attributes plus the formation's bonus. The details window calls
// Setup; the field refreshes then if it has been shown before, or else when first shown.
//
// Template fields (child paths of the value labels and the two damage marks): "HitChance",
// "CriticleChance", "DodgeChance", "BlockChance", "MoveSpeed", "AttackSpeed", "AttackRange",
// "BRSingleObj", "BRAreaObj".
#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "data/TroopAttribute.h"
#include "data/TroopType.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
class UILabel;
}  // namespace platform

namespace screens {

class FixedAttrFieldCtrl : public platform::Component {
public:
    // A chance in tenths of a per cent as shown: 955 is "95.5%", clamped to 0..100.
    static std::string ChanceText(int32_t tenths);
    // 100 / divisor in whole numbers, 0 for a divisor of 0: three ticks a cell are a speed of 33.
    static int32_t SpeedValue(int32_t divisor);
    // The base of the commander (isCMD) or of his troops, plus the formation's bonus.
    static data::TroopAttribute ShownAttr(data::TroopType cmdType, bool isCMD, int32_t formIndex);

    void Setup(data::TroopType curCMDType, bool isCMD, int32_t curFormIndex);

    data::TroopType CurCMDType() const { return curCMDType; }
    bool IsCMD() const { return isCMD; }
    int32_t CurFormIndex() const { return curFormIndex; }

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnCreate() override;
    void OnEnable() override;

private:
    void Refresh();

    std::map<std::string, std::string> paths_{
        {"HitChance", "HitChance"},     {"CriticleChance", "CriticleChance"}, {"DodgeChance", "DodgeChance"},
        {"BlockChance", "BlockChance"}, {"MoveSpeed", "MoveSpeed"},           {"AttackSpeed", "AttackSpeed"},
        {"AttackRange", "AttackRange"}, {"BRSingleObj", "BRSingleObj"},       {"BRAreaObj", "BRAreaObj"}};
    platform::UILabel* hitChance_ = nullptr;
    platform::UILabel* criticleChance_ = nullptr;
    platform::UILabel* dodgeChance_ = nullptr;
    platform::UILabel* blockChance_ = nullptr;
    platform::UILabel* moveSpeed_ = nullptr;
    platform::UILabel* attackSpeed_ = nullptr;
    platform::UILabel* attackRange_ = nullptr;
    platform::SceneObject* brSingleObj_ = nullptr;
    platform::SceneObject* brAreaObj_ = nullptr;

    data::TroopType curCMDType = data::TroopType::DEFAULT;
    bool isCMD = true;
    int32_t curFormIndex = 0;
    bool isInited = false;
};

}  // namespace screens
