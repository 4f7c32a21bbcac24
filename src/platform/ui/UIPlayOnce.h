#pragma once
// A one-shot effect for small UI pictures (a tap ring, a sparkle): over its duration in
// unscaled time, so it also plays while the game is paused, its object's local scale and the
// alpha of the object's widgets follow PlayOnceEffect's curves; then it destroys its object. Put
// it on the root of an effect template.
//
// Template fields: those of PlayOnceEffect.
#include "platform/scene/PlayOnceEffect.h"

namespace platform {

class UIPlayOnce : public PlayOnceEffect {
public:
    UIPlayOnce() = default;

protected:
    float FrameTime() const override;
    void Apply(float scale, float alpha) override;
};

}  // namespace platform
