/*
 * Deforms a mesh to follow the current poses of its bones. SetSkin checks and stores the rest mesh
 * with its weights, then calls Refresh, which bakes into the drawn mesh; BakeMesh does the same
 * into a mesh the caller passes. The matrices come from BoneMatrices, and baking starts from the
 * rest mesh each time, so rounding errors do not build up from pose to pose.
 */
#include "platform/model/SkinnedMeshRenderer.h"

#include <memory>
#include <stdexcept>

#include "platform/scene/SceneManager.h"

namespace platform {

void SkinnedMeshRenderer::SetSkin(const Mesh& rest, Skin skin) {
    const size_t n = rest.VertexCount();
    // Both checks come before the first assignment, so a throw leaves the previous skin in place.
    if (skin.joints.size() != n || skin.weights.size() != n || skin.inverseBind.size() != skin.bones.size())
        throw std::invalid_argument(
            "a skin needs joints and weights for every vertex and a bind pose per bone");
    for (const auto& joints : skin.joints)
        for (uint16_t j : joints)
            if (j >= skin.bones.size())
                throw std::invalid_argument("a skinned vertex names a bone that is not there");
    rest_ = rest;
    skin_ = std::move(skin);
    if (!GetMesh()) {
        auto mesh = std::make_shared<Mesh>(rest_);
        mesh->MarkDynamic();
        SetMesh(std::move(mesh));
    }
    Refresh();
}

void SkinnedMeshRenderer::BoneMatrices(std::vector<Mat4>& out) const {
    out.resize(skin_.bones.size());
    const Mat4 toLocal = GetTransform().WorldToLocal();
    for (size_t b = 0; b < skin_.bones.size(); ++b) {
        const SceneObject* bone = Scene().Find(skin_.bones[b]);
        // Read from right to left: the rest vertex goes into bone space, out to the world by the
        // bone's present pose, then back into this object's space.
        out[b] = bone != nullptr && !bone->IsDestroyed()
                     ? toLocal * bone->GetTransform().LocalToWorld() * skin_.inverseBind[b]
                     : Mat4(1.0f);
    }
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    BoneMatrices(boneScratch_);
    out = rest_;
    const auto restVertices = rest_.Vertices();
    const auto restNormals = rest_.Normals();
    std::span<Vertex> vertices = out.ResizeVertices(restVertices.size());
    std::vector<Vec3> normals(restNormals.size());
    for (size_t v = 0; v < restVertices.size(); ++v) {
        Mat4 m(0.0f);
        float total = 0.0f;
        for (size_t k = 0; k < 4; ++k) {
            const float w = skin_.weights[v][static_cast<int>(k)];
            if (w == 0.0f) continue;
            m += boneScratch_[skin_.joints[v][k]] * w;
            // The sum serves to normalise: weights 0.5 and 0.25 total 0.75, so the division below
            // turns them into 2/3 and 1/3.
            total += w;
        }
        // Weights should sum to 1; a vertex without any stays at rest.
        m = total > 0.0f ? m / total : Mat4(1.0f);
        vertices[v] = restVertices[v];
        vertices[v].position = Vec3(m * Vec4(restVertices[v].position, 1.0f));
        if (v < normals.size()) {
            // The 3x3 part leaves out the translation, which must not bend a direction. A result
            // of zero length cannot be normalised, so the rest normal stands in.
            const Vec3 n = glm::mat3(m) * restNormals[v];
            const float length = glm::length(n);
            normals[v] = length > 0.0f ? n / length : restNormals[v];
        }
    }
    if (!normals.empty()) out.SetNormals(normals);
    out.MarkChanged();
}

void SkinnedMeshRenderer::Refresh() {
    if (!GetMesh()) return;
    BakeMesh(*GetMesh());
    GetMesh()->MarkDynamic();
}

void SkinnedMeshRenderer::OnEnable() {
    MeshRenderer::OnEnable();
    Scene().Listed<SkinnedMeshRenderer>().push_back(this);
}

void SkinnedMeshRenderer::OnDisable() {
    MeshRenderer::OnDisable();
    Scene().Unlist<SkinnedMeshRenderer>(this);
}

}  // namespace platform
