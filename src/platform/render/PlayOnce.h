#pragma once
// A one-shot effect in the battle world (a formation's change of shape, a burst on the field):
// over its duration in scaled game time, so it halts while the game is paused, its object grows
// in x and y and the tint alpha of every MeshRenderer on it and below it fades; then it destroys
// its object. Each faded renderer gets a material of its own, so instances never share a tint.
// The z scale stays as authored, so a child set off in depth keeps its depth. Put it on the root.
//
// Template fields: those of PlayOnceEffect. The object or its children must hold a MeshRenderer
// with one material when the effect is created.
#include <memory>
#include <vector>

#include "platform/scene/PlayOnceEffect.h"

namespace platform {

class Material;

class PlayOnce : public PlayOnceEffect {
public:
    PlayOnce() = default;

    // How many renderers it fades.
    size_t FadedCount() const { return faded_.size(); }

protected:
    void OnCreate() override;
    float FrameTime() const override;
    void Apply(float scale, float alpha) override;

private:
    struct Faded {
        std::shared_ptr<Material> material;
        float authoredAlpha;  // the tint's alpha in the template, which the fade scales
    };
    void Collect(SceneObject& object);

    std::vector<Faded> faded_;
};

}  // namespace platform
