/*
 * Advances clip states and blends their sampled channels into the local transforms of the model's
 * nodes. Update moves time forward, calls Sample and only then switches off the states that ended.
 * Sample averages the states of each layer by weight and mixes the layers from lowest to highest
 * over the pose the nodes already have, so whatever the weights leave uncovered keeps its present
 * value. All three paths travel as Vec4, with rotations ordered x, y, z, w.
 */
#include "platform/model/Animation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "platform/model/Model.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {

Vec4 Current(const Transform& t, ClipPath path) {
    switch (path) {
        case ClipPath::Translation:
            return Vec4(t.LocalPosition(), 0.0f);
        case ClipPath::Rotation: {
            const Quat& q = t.LocalRotation();
            return {q.x, q.y, q.z, q.w};
        }
        case ClipPath::Scale:
            return Vec4(t.LocalScale(), 0.0f);
    }
    // Reached only by a value outside the enum.
    return Vec4(0.0f);
}

// Quaternions q and -q are one rotation; blend them on the same side.
Vec4 Aligned(const Vec4& value, const Vec4& reference, ClipPath path) {
    return path == ClipPath::Rotation && glm::dot(value, reference) < 0.0f ? -value : value;
}

// A weighted sum of unit quaternions is no longer of unit length, so rotations are rescaled. When
// they cancel out to length zero the identity is returned, which avoids a division by zero.
Vec4 Normalised(const Vec4& value, ClipPath path) {
    if (path != ClipPath::Rotation) return value;
    const float length = glm::length(value);
    return length > 0.0f ? value / length : Vec4(0.0f, 0.0f, 0.0f, 1.0f);
}

}  // namespace

float AnimationState::WrappedTime() const {
    const float length = Length();
    // An empty clip has only time 0; leaving here also keeps zero out of the fmod calls below.
    if (length <= 0.0f) return 0.0f;
    switch (wrapMode) {
        case ClipWrapMode::Loop: {
            // fmod keeps the sign of its first argument. With length 2, time -0.5 gives -0.5 and
            // is lifted to 1.5.
            const float t = std::fmod(time, length);
            return t < 0.0f ? t + length : t;
        }
        case ClipWrapMode::PingPong: {
            // One round trip lasts twice the length, and its second half is mirrored. With length
            // 2, time 3 shows 4 - 3 = 1, and time -0.5 becomes 3.5 and shows 0.5.
            float t = std::fmod(time, 2.0f * length);
            if (t < 0.0f) t += 2.0f * length;
            return t > length ? 2.0f * length - t : t;
        }
        case ClipWrapMode::Once:
        case ClipWrapMode::ClampForever:
            return std::clamp(time, 0.0f, length);
    }
    return time;
}

// Looks the component up on each call and keeps no pointer to it.
Model& Animation::GetModel() const {
    Model* model = Object().GetComponent<Model>();
    if (model == nullptr)
        throw std::logic_error("the animation player on '" + Object().Name() + "' has no model");
    return *model;
}

AnimationState& Animation::AddClip(std::string_view clipName, std::string stateName) {
    // The clip is found before anything is removed, so an unknown clip name throws and leaves an
    // existing state as it was.
    const ModelClip& clip = GetModel().Clip(clipName);
    if (stateName.empty()) stateName = clip.name;
    // Keeps state names unique. References to the state removed here dangle afterwards.
    RemoveClip(stateName);
    // Each state has its own heap block, so growth of the vector moves only the pointers.
    auto state = std::make_unique<AnimationState>();
    state->name = std::move(stateName);
    state->clip = &clip;
    states_.push_back(std::move(state));
    return *states_.back();
}

void Animation::RemoveClip(std::string_view stateName) {
    states_.erase(
        std::remove_if(states_.begin(), states_.end(), [&](const auto& s) { return s->name == stateName; }),
        states_.end());
}

AnimationState* Animation::State(std::string_view name) {
    for (auto& state : states_)
        if (state->name == name) return state.get();
    return nullptr;
}

AnimationState& Animation::Play(std::string_view name) {
    AnimationState* state = State(name);
    if (state == nullptr)
        throw std::runtime_error(GetModel().Source() + ": the animation player has no state '" +
                                 std::string(name) + "'");
    for (auto& other : states_)
        if (other->layer == state->layer) other->enabled = false;
    // The loop above disabled this state too, so enabling it has to come after. States in other
    // layers go on playing.
    state->enabled = true;
    state->time = 0.0f;
    return *state;
}

// Leaves the nodes in the pose they were last given; no sampling happens here.
void Animation::Stop() {
    for (auto& state : states_) {
        state->enabled = false;
        state->time = 0.0f;
    }
}

bool Animation::IsPlaying(std::string_view name) const {
    for (const auto& state : states_)
        if (state->name == name) return state->enabled;
    return false;
}

void Animation::Sample() {
    struct Sum {
        Vec4 value{0.0f};
        float weight = 0.0f;
    };
    std::vector<const AnimationState*> playing;
    // Skipping weights of zero or less also keeps sum.weight above zero for the division below.
    for (const auto& state : states_)
        if (state->enabled && state->weight > 0.0f) playing.push_back(state.get());
    if (playing.empty()) return;
    // Stable, so states of one layer keep the order in which they were added.
    std::stable_sort(playing.begin(), playing.end(), [](auto* a, auto* b) { return a->layer < b->layer; });

    const Model& model = GetModel();
    // Keyed by (node, path): the pose built up layer by layer, starting from the current pose.
    std::map<std::pair<int, int>, Vec4> pose;
    for (size_t first = 0; first < playing.size();) {
        size_t last = first;
        while (last < playing.size() && playing[last]->layer == playing[first]->layer) ++last;
        std::map<std::pair<int, int>, Sum> layer;
        for (size_t s = first; s < last; ++s) {
            const AnimationState& state = *playing[s];
            const float t = state.WrappedTime();
            for (const ClipChannel& channel : state.clip->channels) {
                const SceneObject* node = model.Node(channel.node);
                // Skipped nodes never enter the pose, which is why the writing loop at the end can
                // use its node pointers unchecked.
                if (node == nullptr) continue;
                const auto key = std::make_pair(channel.node, static_cast<int>(channel.path));
                // Only the first channel to touch this node and path stores the current transform;
                // later ones find the value built so far. That value does not change until the
                // whole layer is summed, so all states of the layer align to the same reference.
                auto [it, fresh] = pose.try_emplace(key, Current(node->GetTransform(), channel.path));
                Sum& sum = layer[key];
                sum.value += Aligned(channel.Sample(t), it->second, channel.path) * state.weight;
                sum.weight += state.weight;
            }
        }
        for (const auto& [key, sum] : layer) {
            const ClipPath path = static_cast<ClipPath>(key.second);
            Vec4& value = pose[key];
            // The weighted mean of the layer: values 0 and 4 with weights 1 and 3 give 12 / 4 = 3.
            const Vec4 layerValue = Normalised(sum.value / sum.weight, path);
            // The layer's total weight sets how far it covers what lies below. At total 0.5, a
            // value of 2 below and 6 in the layer give 4; from 1 upwards the layer replaces the
            // value.
            value = Normalised(glm::mix(value, Aligned(layerValue, value, path), std::min(sum.weight, 1.0f)),
                               path);
        }
        first = last;
    }
    for (const auto& [key, value] : pose) {
        SceneObject* node = model.Node(key.first);
        Transform& t = node->GetTransform();
        switch (static_cast<ClipPath>(key.second)) {
            case ClipPath::Translation:
                t.SetLocalPosition(Vec3(value));
                break;
            case ClipPath::Rotation:
                // Quat takes w first, while the pose stores it last.
                t.SetLocalRotation(Quat(value.w, value.x, value.y, value.z));
                break;
            case ClipPath::Scale:
                t.SetLocalScale(Vec3(value));
                break;
        }
    }
}

void Animation::Update() {
    const float dt = Time::DeltaTime();
    std::vector<AnimationState*> ended;
    for (auto& state : states_) {
        if (!state->enabled) continue;
        state->time += dt * state->speed;
        // Ended states are only collected here, since Sample ignores disabled ones. With length 2,
        // a time of 2.05 is clamped to 2, so the last pose is still shown before the state is
        // switched off and rewound.
        if (state->wrapMode == ClipWrapMode::Once && state->time >= state->Length())
            ended.push_back(state.get());
    }
    Sample();
    for (AnimationState* state : ended) {
        state->enabled = false;
        state->time = 0.0f;
    }
}

}  // namespace platform
