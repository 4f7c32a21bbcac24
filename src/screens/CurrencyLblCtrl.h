#pragma once
// A balance on screen: keeps its label at the player's gold or gems (the progress record of
// UGCInfos::Instance()), refreshed by the record's currency events while the label is active,
// with a short bump of its scale when the amount changes. Placed on a label in a template.
//
// Template fields: "currency": "gold" | "gems".
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "core/EventArg.h"
#include "platform/scene/Component.h"

namespace platform {
class UILabel;
}

namespace screens {

class CurrencyLblCtrl : public platform::Component {
public:
    enum class Currency { Gold, Gems };
    static constexpr float BUMP_SECONDS = 0.3f;
    static constexpr float BUMP_SCALE = 1.25f;

    Currency GetCurrency() const { return currency_; }
    void SetCurrency(Currency currency);
    // "12,400".
    static std::string FormatAmount(int32_t amount);

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnCurrencyChanged(core::EventArg arg);
    void Refresh(bool bump);

    Currency currency_ = Currency::Gold;
    platform::UILabel* label_ = nullptr;
    int64_t shown_ = -1;
    float bumpLeft_ = 0.0f;
};

}  // namespace screens
