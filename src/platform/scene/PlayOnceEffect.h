#pragma once
// The shared core of the one-shot effects (UIPlayOnce on widgets, PlayOnce on world quads): over
// `duration` seconds of the clock the subclass names, it takes a scale from `fromScale` to
// `toScale` and an alpha from `fromAlpha` to `toAlpha`, hands both to the subclass every frame
// and then destroys its object. Abstract: templates name the subclasses. Nothing else should
// scale or fade the object while it plays.
//
// Template fields: "duration" (> 0), "fromScale", "toScale", "fromAlpha", "toAlpha",
// "easeOut": bool (the scale slows towards its end; the alpha stays linear).
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/scene/Component.h"

namespace platform {

class PlayOnceEffect : public Component {
public:
    float Duration() const { return duration_; }
    float Elapsed() const { return elapsed_; }

    // The scale and alpha at progress t in 0..1.
    float ScaleAt(float t) const;
    float AlphaAt(float t) const;

protected:
    PlayOnceEffect() = default;

    void Configure(const nlohmann::json& fields) final;
    // Subclasses that override it call this one after their own set-up.
    void OnCreate() override;
    void Update() final;

    // How far the effect's clock moves in this frame.
    virtual float FrameTime() const = 0;
    virtual void Apply(float scale, float alpha) = 0;

private:
    float duration_ = 0.5f;
    float fromScale_ = 1.0f, toScale_ = 1.0f;
    float fromAlpha_ = 1.0f, toAlpha_ = 1.0f;
    bool easeOut_ = false;
    float elapsed_ = 0.0f;
};

}  // namespace platform
