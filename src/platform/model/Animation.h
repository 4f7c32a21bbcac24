#pragma once
// The animation player of a model instance: named states, each playing one clip of the model
// on the same object (a Model component) at its own time, speed, weight, layer and wrap mode.
// Each frame it advances the enabled states and poses the nodes; Sample() poses them at once
// without advancing (the bakers set a time, sample, then photograph). Within a layer enabled
// states blend by weight; a higher layer covers the lower ones by its total weight (up to 1).
// States stay put in memory until removed, so references to them stay valid. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/model/ModelData.h"
#include "platform/scene/Component.h"

namespace platform {

class Model;

enum class ClipWrapMode {
    Once,          // plays to the end, shows the last pose, then stops and rewinds
    Loop,          // starts over at the end
    PingPong,      // runs back and forth
    ClampForever,  // holds the last pose for ever, still playing
};

struct AnimationState {
    std::string name;
    const ModelClip* clip = nullptr;  // in the model's data, which the Model keeps alive
    float time = 0.0f;
    float speed = 1.0f;
    float weight = 1.0f;
    int layer = 0;
    ClipWrapMode wrapMode = ClipWrapMode::Once;
    bool enabled = false;

    float Length() const { return clip->Length(); }
    // The clip time that `time` shows under the wrap mode.
    float WrappedTime() const;
};

class Animation : public Component {
public:
    // A state for the clip `clipName` of this object's model, named `stateName` (the clip's own
    // name when empty); an existing state of that name is replaced. Throws std::runtime_error
    // naming the model's file and the clip when the model has no such clip, std::logic_error
    // when the object carries no Model.
    AnimationState& AddClip(std::string_view clipName, std::string stateName = {});
    void RemoveClip(std::string_view stateName);
    // nullptr when there is no state of that name.
    AnimationState* State(std::string_view name);
    size_t StateCount() const { return states_.size(); }

    // From the start: enables the state and disables the others of its layer. Throws
    // std::runtime_error when there is no state of that name.
    AnimationState& Play(std::string_view name);
    void Stop();
    bool IsPlaying(std::string_view name) const;

    // Poses the nodes from the enabled states at their current times.
    void Sample();

protected:
    void Update() override;

private:
    Model& GetModel() const;
    std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace platform
