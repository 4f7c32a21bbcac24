#pragma once
// The clips of a stand-in commander model (CMDIconModels): plays a model's clips as far as an
// icon can. The stun clip ("<kind>_STUN") greys and tips the icon over; any other clip stands it
// up again. Lives on the stand-in's root beside its UITexture; the model's owner destroys both.
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace presentation {

class CMDIconAnim : public platform::Component {
public:
    static constexpr platform::Color STUN_TINT{0.42f, 0.42f, 0.45f, 1.0f};
    static constexpr float STUN_TILT_DEGREES = -24.0f;

    // Stops what played before, as a model's player does.
    void Play(std::string_view clipName);
    const std::string& PlayingClip() const { return playing_; }
    bool IsStunned() const { return stunned_; }

private:
    std::string playing_;
    bool stunned_ = false;
};

}  // namespace presentation
