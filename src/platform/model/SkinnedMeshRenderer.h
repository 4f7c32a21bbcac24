#pragma once
// A mesh renderer whose mesh follows joints: it keeps the mesh at rest (positions and normals
// in its own object's space) with up to four joint weights a vertex, and rewrites the drawn
// mesh from the joints' current world poses (skinning on the CPU; models are a few hundred
// vertices). The renderer refreshes every listed one before it draws; BakeMesh gives the same
// deformed mesh as a snapshot, for bounds. Joints are looked up by id through the scene, so a
// destroyed joint holds its vertices at rest instead of dangling. Main thread only.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"

namespace platform {

class SkinnedMeshRenderer : public MeshRenderer {
public:
    struct Skin {
        std::vector<std::array<uint16_t, 4>> joints;  // per vertex, indices into bones
        std::vector<Vec4> weights;                    // per vertex
        std::vector<ObjectId> bones;
        std::vector<Mat4> inverseBind;  // per bone: model space to the bone at rest
    };

    // `rest` keeps its sub-meshes; its vertex count must match the skin's streams. Throws
    // std::invalid_argument when it does not or a vertex names a bone that is not there.
    void SetSkin(const Mesh& rest, Skin skin);
    const Skin& GetSkin() const { return skin_; }

    // The mesh in the current pose, in this object's local space, into `out`.
    void BakeMesh(Mesh& out) const;
    // Rewrites the drawn mesh from the current pose.
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Per bone: this object's local space at rest to its local space in the current pose.
    void BoneMatrices(std::vector<Mat4>& out) const;

    Mesh rest_;
    Skin skin_;
    mutable std::vector<Mat4> boneScratch_;
};

}  // namespace platform
