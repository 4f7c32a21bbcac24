#pragma once
// A one-shot effect for small UI pictures (a tap ring, a sparkle): over `duration` seconds of
// unscaled time, so it also plays while the game is paused, its object's local scale goes from
// `fromScale` to `toScale` and the alpha of the object's widgets from `fromAlpha` to
// `toAlpha`; then it destroys its object. Put it on the root of an effect template; nothing
// else should scale or fade that object meanwhile.
//
// Template fields: "duration" (> 0), "fromScale", "toScale", "fromAlpha", "toAlpha",
// "easeOut": bool (the scale slows towards its end; the alpha stays linear).
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/Component.h"

namespace platform {

class UIPlayOnce : public Component {
public:
    UIPlayOnce() = default;

    float Duration() const { return duration_; }
    float Elapsed() const { return elapsed_; }

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnCreate() override;
    void Update() override;

private:
    void Apply(float t);

    float duration_ = 0.5f;
    float fromScale_ = 1.0f, toScale_ = 1.0f;
    float fromAlpha_ = 1.0f, toAlpha_ = 1.0f;
    bool easeOut_ = false;
    float elapsed_ = 0.0f;
};

}  // namespace platform
