#pragma once
// Deactivates its object `Duration` seconds of game time after each activation; shown again, it
// counts from the new activation. Set on templates ("Duration": seconds). Main thread only.
#include "platform/scene/Component.h"

namespace core {

class AutoHide final : public platform::Component {
public:
    static constexpr const char* COMPONENT_TYPE = "AutoHide";

    float Duration = 0.0f;
    float EndTime() const { return endTime; }

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnEnable() override;
    void Update() override;

private:
    float endTime = 0.0f;
};

}  // namespace core
