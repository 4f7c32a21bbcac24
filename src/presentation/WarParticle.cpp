/*
 * Runs the clip, lifetime and motion of one pooled battle effect, all timed by the battle clock.
 * Reset must come first: it stores the clip's frames, start values and deadlines, and clears the
 * ended flag. Each update then advances the clip index, ends the effect if its time is up, and
 * otherwise applies its one motion. The index may run past the clip until CurrentFrame brings it
 * back into range.
 */
#include "presentation/WarParticle.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "battle/WarUtils.h"
#include "platform/EngineRandom.h"
#include "presentation/PresentationClock.h"

namespace presentation {

namespace {

// The share of its life a particle has lived; a particle without a life has lived all of it.
float LifeShare(float now, float startTime, float live) {
    // Written as a negation so that NaN is caught along with zero and negative lives, and the
    // division never sees them.
    if (!(live > 0.0f)) return 1.0f;
    return (now - startTime) / live;
}

}  // namespace

void WarParticle::Reset(const WarParticleData& record, const core::MFList<platform::Rect>& frames,
                        const platform::Vec3& startWorldPos, const platform::Vec3& target, float scaleX,
                        float scaleY, const platform::Quat& rotation, float lifeLength,
                        const platform::Color& color) {
    data = record;
    frames_ = &frames;
    ScaleX = scaleX;
    ScaleY = scaleY;
    Rot = rotation;
    WorldPos = originWorldPos = startWorldPos;
    targetWorldPos = target;
    MColor = color;
    live = lifeLength;
    // Kept as the fixed centre of the shake, so that random turns do not add up over time.
    originAnglesZ = glm::degrees(glm::roll(rotation));

    const float now = PresentationClock::Instance().WarTime();
    startTime = now;
    endTime = now + live;
    AnimClipIndex = 0;
    IsAnimLoop = data.IsAnimLoop;
    HeightFactor = 1.0f;
    nextActionTime = 0.0f;
    // A negative interval freezes the clip. Zero does too, because the update advances only for
    // intervals above zero.
    nextAnimTime = data.AnimInv < 0.0f ? std::numeric_limits<float>::max() : now + data.AnimInv;

    if (data.ParticleActionType == WarParticleActionType::SCALE) {
        // A growing effect starts at nothing and takes its final size from scaleX for both sides;
        // scaleY is not used.
        ScaleX = ScaleY = 0.0f;
        targetScale = scaleX;
    }
    isEnd = false;
}

void WarParticle::Update_PerFrame() {
    if (isEnd) return;
    const float now = PresentationClock::Instance().WarTime();
    if (data.AnimInv > 0.0f && now > nextAnimTime) {
        // Stepping from the old deadline keeps the average pace, at one frame per update at most.
        // With an interval of 0.1 from time 1.0, an update at 1.35 shows clip 1 and sets 1.2, so
        // the next update steps again.
        nextAnimTime += data.AnimInv;
        ++AnimClipIndex;
    }
    if (data.IsAutoDestroy && now > endTime) {
        isEnd = true;
        return;
    }
    switch (data.ParticleActionType) {
        case WarParticleActionType::SCALE: {
            const float share = LifeShare(now, startTime, live);
            // A quarter sine wave grows quickly and then eases in: a quarter of the life gives
            // 0.38 of the size, half gives 0.71, the end gives 1.
            const float factor = std::clamp(std::sin(share * std::numbers::pi_v<float> / 2.0f), 0.0f, 1.0f);
            ScaleX = ScaleY = targetScale * factor;
            break;
        }
        case WarParticleActionType::FLY:
            // Recomputed from the start point on each update, so a position set from outside lasts
            // only until the next one.
            WorldPos = glm::mix(originWorldPos, targetWorldPos,
                                std::clamp(LifeShare(now, startTime, live), 0.0f, 1.0f));
            break;
        case WarParticleActionType::SHAKE:
            if (now > nextActionTime) {
                Rot = battle::WarUtils::GetQuaternionByEulerAngles(
                    originAnglesZ + platform::EngineRandom::General().Range(-10.0f, 10.0f));
                nextActionTime = now + SHAKE_INV;
            }
            break;
        case WarParticleActionType::NONE:
            break;
    }
}

const platform::Rect& WarParticle::CurrentFrame() {
    const int32_t count = frames_->size;
    // With four frames, index 4 becomes 0 when looping and 3 otherwise.
    if (AnimClipIndex >= count) AnimClipIndex = IsAnimLoop ? 0 : count - 1;
    return frames_->buffer[static_cast<size_t>(AnimClipIndex)];
}

}  // namespace presentation
