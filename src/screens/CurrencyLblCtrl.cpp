/*
 * Shows one balance as text and follows it by event. While enabled the component is registered for
 * the event of its currency, and each event leads to Refresh, which reads the record again and
 * rewrites the label only when the amount differs from the last one shown. A change seen through
 * an event also starts a timer that Update runs down, bringing the scale back to 1.
 */
#include "screens/CurrencyLblCtrl.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/ClientEventManager.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UILabel.h"
#include "progress/UGCInfos.h"

namespace screens {
namespace {

core::ClientEvent EventOf(CurrencyLblCtrl::Currency currency) {
    return currency == CurrencyLblCtrl::Currency::Gold ? core::ClientEvent::CE_GOLDS_INFOS_CHANGED
                                                       : core::ClientEvent::CE_GEMS_INFOS_CHANGED;
}

}  // namespace

std::string CurrencyLblCtrl::FormatAmount(int32_t amount) {
    // Widened to 64 bits before the sign is turned, since the lowest int32_t, -2147483648, has no
    // positive counterpart in 32 bits.
    std::string digits = std::to_string(amount < 0 ? -int64_t{amount} : int64_t{amount});
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in "12400", i = 2 leaves
        // 3, giving "12,400". The test i > 0 keeps "400" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return amount < 0 ? "-" + out : out;
}

void CurrencyLblCtrl::Configure(const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key != "currency") throw std::runtime_error("CurrencyLblCtrl: unknown field \"" + key + "\"");
        const std::string name = platform::uifields::String(key, value);
        if (name == "gold")
            currency_ = Currency::Gold;
        else if (name == "gems")
            currency_ = Currency::Gems;
        else
            platform::uifields::Fail(key, "\"gold\" or \"gems\"");
    }
}

void CurrencyLblCtrl::SetCurrency(Currency currency) {
    if (currency == currency_) return;
    // A non-null label_ doubles as the mark of being registered. The old event must be given up
    // before currency_ changes, because OnDisable picks the event to unregister from currency_.
    const bool listening = label_ != nullptr;
    if (listening) OnDisable();
    currency_ = currency;
    if (listening) OnEnable();
}

void CurrencyLblCtrl::OnEnable() {
    label_ = Object().GetComponent<platform::UILabel>();
    if (label_ == nullptr)
        throw std::runtime_error("CurrencyLblCtrl on " + Object().Name() + " needs a label");
    core::ClientEventManager::Instance().Register(
        EventOf(currency_), core::ClientEventCallback(this, &CurrencyLblCtrl::OnCurrencyChanged));
    // Forgets the amount shown before, so that a balance of zero or more is written afresh even if
    // unchanged; passing false shows it without a bump.
    shown_ = -1;
    Refresh(false);
}

void CurrencyLblCtrl::OnDisable() {
    core::ClientEventManager::Instance().Unregister(
        EventOf(currency_), core::ClientEventCallback(this, &CurrencyLblCtrl::OnCurrencyChanged));
    label_ = nullptr;
    // A bump cut short here would otherwise leave the label enlarged, as Update no longer finishes
    // it.
    bumpLeft_ = 0.0f;
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void CurrencyLblCtrl::OnCurrencyChanged(core::EventArg) {
    Refresh(true);
}

void CurrencyLblCtrl::Refresh(bool bump) {
    const progress::UGCInfos& record = progress::UGCInfos::Instance();
    const int32_t amount = currency_ == Currency::Gold ? record.GetGold() : record.GetGem();
    if (amount == shown_) return;
    shown_ = amount;
    label_->SetText(FormatAmount(amount));
    if (bump) bumpLeft_ = BUMP_SECONDS;
}

void CurrencyLblCtrl::Update() {
    if (bumpLeft_ <= 0.0f) return;
    bumpLeft_ -= platform::Time::DeltaTime();
    // With 0.15 of 0.3 seconds left, t is 0.5 and the scale 1.125; the clamp makes the last step
    // land on exactly 1.
    const float t = bumpLeft_ > 0.0f ? bumpLeft_ / BUMP_SECONDS : 0.0f;
    const float s = 1.0f + (BUMP_SCALE - 1.0f) * t;
    GetTransform().SetLocalScale({s, s, 1.0f});
}

}  // namespace screens
