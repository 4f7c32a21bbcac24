/*
 * Photographs an effect at a list of clip times, one numbered file per time. Update turns the Bake
 * flag into a run of Rendering, which gets its times from SampleTimes, poses the effect for each
 * one and writes the picture before it moves on. done_ goes up only after the last file and the
 * removal of the clip.
 */
#include "tools/bake/RenderParticleTexCtrl.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "core/MyCoroutineManager.h"
#include "platform/Log.h"
#include "platform/model/Animation.h"
#include "platform/scene/SceneObject.h"
#include "tools/bake/BakeFiles.h"
#include "tools/bake/BakeShot.h"

namespace tools {

// An end that is not after the start means the clip's length. With 5 frames, start 0, end 0 and
// length 2, the step is 2 / 4 = 0.5 and the times are 0, 0.5, 1, 1.5 and 2. A single frame sits at
// the start, and a count of zero gives no times. The lower clamp is applied first, so a start
// beyond the length yields the length for each frame.
std::vector<float> RenderParticleTexCtrl::SampleTimes(int frameCount, float start, float end, float length) {
    const float e = start < end ? end : length;
    const float step = frameCount < 2 ? e - start : (e - start) / static_cast<float>(frameCount - 1);
    std::vector<float> times;
    for (int f = 0; f < frameCount; ++f)
        times.push_back(std::min(std::max(start + step * static_cast<float>(f), start), e));
    return times;
}

void RenderParticleTexCtrl::Update() {
    if (!Bake) return;
    Bake = false;
    done_ = false;
    core::MyCoroutineManager::StartCoroutine(Rendering());
}

core::Routine RenderParticleTexCtrl::Rendering() {
    if (Cam == nullptr) throw std::runtime_error("bake: the effect '" + Object().Name() + "' has no camera");
    platform::Animation* anim = Object().GetComponent<platform::Animation>();
    if (!TargetClip.empty() && anim == nullptr)
        throw std::runtime_error("bake: the effect '" + Object().Name() + "' has no animation player");
    platform::Log(platform::LogCategory::Load, "Start rendering particle : {}", Object().Name());
    co_yield nullptr;

    // Without a clip this single time stays and state stays null, so the loop runs once and
    // photographs the effect without posing it.
    std::vector<float> times{0.0f};
    platform::AnimationState* state = nullptr;
    if (!TargetClip.empty()) {
        state = &anim->AddClip(TargetClip);
        state->weight = 1.0f;
        state->layer = 0;
        state->wrapMode = platform::ClipWrapMode::ClampForever;
        state->speed = 0.0f;
        state->enabled = true;
        times = SampleTimes(FrameCount, StartTime, EndTime, state->Length());
    }
    co_yield nullptr;

    for (size_t f = 0; f < times.size(); ++f) {
        if (state != nullptr) {
            state->time = times[f];
            anim->Sample();
        }
        // The pose is held for a frame before the shot is set up, and the shot gets a frame of its
        // own before Take.
        co_yield nullptr;
        BakeShot shot(*Cam, TexSize, TexSize, 1);
        co_yield nullptr;
        BakeFiles::WritePng(fmt::format("{}/{}-{}.png", OutputFolder, OutputName, f), shot.Take());
        co_yield nullptr;
    }
    if (state != nullptr) anim->RemoveClip(TargetClip);
    co_yield nullptr;
    platform::Log(platform::LogCategory::Load, "Finished rendering particle : {}", Object().Name());
    done_ = true;
}

}  // namespace tools
