/*
 * Plays a one-shot scale and alpha animation on an object and destroys that object when it ends.
 * Configure reads the template fields, OnCreate applies the starting values, and Update then
 * advances elapsed_ and passes fresh values to the subclass through Apply. ScaleAt and AlphaAt
 * depend only on their argument and the configured fields.
 */
#include "platform/scene/PlayOnceEffect.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/scene/SceneManager.h"

namespace platform {
namespace {

[[noreturn]] void Fail(const std::string& key, const std::string& expected) {
    throw std::runtime_error("\"" + key + "\" must be " + expected);
}

float Number(const std::string& key, const nlohmann::json& value) {
    if (!value.is_number()) Fail(key, "a number");
    return value.get<float>();
}

}  // namespace

// Fields left out keep their defaults; an unknown key throws, so a misspelt one is not silently
// dropped.
void PlayOnceEffect::Configure(const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key == "duration") {
            duration_ = Number(key, value);
            // Update divides by this, so zero must not pass. The float is tested: 1e-60 rounds to
            // 0 and is refused.
            if (!(duration_ > 0.0f)) Fail(key, "more than 0 seconds");
        } else if (key == "fromScale") {
            fromScale_ = Number(key, value);
        } else if (key == "toScale") {
            toScale_ = Number(key, value);
        } else if (key == "fromAlpha") {
            fromAlpha_ = Number(key, value);
        } else if (key == "toAlpha") {
            toAlpha_ = Number(key, value);
        } else if (key == "easeOut") {
            if (!value.is_boolean()) Fail(key, "true or false");
            easeOut_ = value.get<bool>();
        } else {
            throw std::runtime_error("unknown field \"" + key + "\"");
        }
    }
}

float PlayOnceEffect::ScaleAt(float t) const {
    // Easing example: t = 0.5 gives s = 0.75, so a scale from 1 to 2 is already at 1.75.
    const float s = easeOut_ ? 1.0f - (1.0f - t) * (1.0f - t) : t;
    return fromScale_ + (toScale_ - fromScale_) * s;
}

float PlayOnceEffect::AlphaAt(float t) const {
    return fromAlpha_ + (toAlpha_ - fromAlpha_) * t;
}

void PlayOnceEffect::OnCreate() {
    Apply(ScaleAt(0.0f), AlphaAt(0.0f));  // the first frame drawn already shows the start
}

void PlayOnceEffect::Update() {
    elapsed_ += FrameTime();
    // Capped at 1 so that a long last frame lands on the end values instead of overshooting.
    const float t = std::min(1.0f, elapsed_ / duration_);
    Apply(ScaleAt(t), AlphaAt(t));
    if (t >= 1.0f) Scene().Destroy(Object());
}

}  // namespace platform
