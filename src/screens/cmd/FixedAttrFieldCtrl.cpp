/*
 * Shows a commander's or his troop's fixed attributes, with the formation's bonus added, as label
 * texts and one of two range icons. Setup stores what to show and OnEnable marks the labels as
 * ready; whichever comes second does the first drawing, and later Setup calls redraw at once. The
 * static helpers hold the conversions and use no state of the control.
 */
#include "screens/cmd/FixedAttrFieldCtrl.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"
#include "screens/ChildLookup.h"
#include "screens/cmd/CommanderLookup.h"

namespace screens {

// The input counts tenths of a percent: 155 becomes 15.5, while 1200 is held at 100 and a negative
// sum at 0.
std::string FixedAttrFieldCtrl::ChanceText(int32_t tenths) {
    const float percent = std::clamp(static_cast<float>(tenths) / 10.0f, 0.0f, 100.0f);
    return fmt::format("{0}%", percent);
}

// Turns an interval into a speed, so a longer interval gives a smaller number. The division drops
// the remainder: 30 gives 3, and anything above 100 gives 0. A zero interval is shown as 0 instead
// of dividing by it.
int32_t FixedAttrFieldCtrl::SpeedValue(int32_t divisor) {
    return divisor == 0 ? 0 : 100 / divisor;
}

// Uses the first level's row whatever level the commander has reached, so these values do not grow
// with upgrades. That list must not be empty, as front() does not check. The sum is a new value
// and leaves the table untouched.
data::TroopAttribute FixedAttrFieldCtrl::ShownAttr(data::TroopType cmdType, bool isCMD, int32_t formIndex) {
    const CommanderLookup found = CommanderLookup::For(cmdType);
    const data::TroopAttribute& base =
        isCMD ? found.commander.BaseAttrForLevel.front() : found.troop.BaseAttrForLevel.front();
    return base + data::FormationData::GetAttrAddByFormationIndex(formIndex);
}

void FixedAttrFieldCtrl::Configure(const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        auto path = paths_.find(key);
        if (path == paths_.end())
            throw std::runtime_error("FixedAttrFieldCtrl: unknown field \"" + key + "\"");
        path->second = platform::uifields::String(key, value);
    }
}

void FixedAttrFieldCtrl::OnCreate() {
    const platform::SceneObject& self = Object();
    const auto label = [&](const char* field) {
        return &RequireComponentAt<platform::UILabel>(self, paths_[field]);
    };
    hitChance_ = label("HitChance");
    criticleChance_ = label("CriticleChance");
    dodgeChance_ = label("DodgeChance");
    blockChance_ = label("BlockChance");
    moveSpeed_ = label("MoveSpeed");
    attackSpeed_ = label("AttackSpeed");
    attackRange_ = label("AttackRange");
    brSingleObj_ = &RequireChildAt(self, paths_["BRSingleObj"]);
    brAreaObj_ = &RequireChildAt(self, paths_["BRAreaObj"]);
}

// Before the first enable this only stores the choice, since the labels may not be resolved yet;
// OnEnable then draws it.
void FixedAttrFieldCtrl::Setup(data::TroopType cmdType, bool cmd, int32_t formIndex) {
    curCMDType = cmdType;
    isCMD = cmd;
    curFormIndex = formIndex;
    if (isInited) Refresh();
}

// Only the first activation draws. Later ones keep the texts, which Setup has already brought up
// to date even if the control was hidden.
void FixedAttrFieldCtrl::OnEnable() {
    if (isInited) return;
    isInited = true;
    Refresh();
}

void FixedAttrFieldCtrl::Refresh() {
    if (curCMDType == data::TroopType::DEFAULT) return;  // shown before its window set it up
    const data::TroopAttribute sum = ShownAttr(curCMDType, isCMD, curFormIndex);
    hitChance_->SetText(ChanceText(sum.HitRate));
    criticleChance_->SetText(ChanceText(sum.CriticalChance));
    dodgeChance_->SetText(ChanceText(sum.DodgeRate));
    blockChance_->SetText(ChanceText(sum.Defense));
    moveSpeed_->SetText(std::to_string(SpeedValue(sum.TicksPerGrid)));
    attackSpeed_->SetText(std::to_string(SpeedValue(sum.AttackInterval)));
    attackRange_->SetText(std::to_string(sum.AttackRange));
    // The two icons exclude each other: a summed bullet range of 0 or less shows the single one, 1
    // or more the area one.
    brSingleObj_->SetActive(sum.BulletRange <= 0);
    brAreaObj_->SetActive(sum.BulletRange > 0);
}

}  // namespace screens
