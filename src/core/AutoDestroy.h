#pragma once
// Destroys its object once it has lived `Duration` seconds of scaled frame time: the clock is
// compared before it advances, so the object lives one frame past the moment the clock passes
// `Duration`. Set on templates ("Duration": seconds). Main thread only.
#include "platform/scene/Component.h"

namespace core {

class AutoDestroy final : public platform::Component {
public:
    static constexpr const char* COMPONENT_TYPE = "AutoDestroy";

    float Duration = 0.0f;
    float Clock() const { return clock; }

protected:
    void Configure(const nlohmann::json& fields) override;
    void Update() override;

private:
    float clock = 0.0f;
};

}  // namespace core
