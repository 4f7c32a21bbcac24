/*
 * Stores mesh data in plain arrays and tells the device and the bounds cache when it changes. The
 * writers here end in MarkChanged, which touches the GPU resource and drops the cached bounds;
 * GetBounds rebuilds them on the next request. Vertices can be written whole, as separate streams,
 * or quad by quad, and the quad helpers share one index pattern. Nothing here checks that indices
 * stay below the vertex count.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace platform {

Mesh::Mesh(const Mesh& other) = default;

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    // The base is assigned explicitly because a hand-written assignment operator does not do it by
    // itself.
    GpuResource::operator=(other);
    vertices_ = other.vertices_;
    indices_ = other.indices_;
    normals_ = other.normals_;
    subMeshes_ = other.subMeshes_;
    // The cached box is not copied, so the next GetBounds() computes it from the new vertices.
    boundsValid_ = false;
    dynamic_ = other.dynamic_;
    sortQuads_ = other.sortQuads_;
    return *this;
}

void Mesh::Clear() {
    vertices_.clear();
    indices_.clear();
    normals_.clear();
    subMeshes_.clear();
    MarkChanged();
}

std::span<Vertex> Mesh::ResizeVertices(size_t count) {
    vertices_.resize(count);
    MarkChanged();
    // The span points into the vector, so a later call that grows the array can leave it dangling.
    return vertices_;
}

std::span<uint32_t> Mesh::ResizeIndices(size_t count) {
    indices_.resize(count);
    MarkChanged();
    return indices_;
}

void Mesh::SetVertices(std::span<const Vertex> vertices) {
    vertices_.assign(vertices.begin(), vertices.end());
    MarkChanged();
}

void Mesh::SetIndices(std::span<const uint32_t> indices) {
    indices_.assign(indices.begin(), indices.end());
    MarkChanged();
}

void Mesh::SetPositions(std::span<const Vec3> positions) {
    // Added vertices start at the origin with zero uv and opaque white, so a mesh given only
    // positions has no tint. With fewer positions than vertices, the surplus vertices are dropped
    // along with their uv and colour.
    vertices_.resize(positions.size(), Vertex{Vec3(0.0f), Vec2(0.0f), Color32{255, 255, 255, 255}});
    for (size_t i = 0; i < positions.size(); ++i) vertices_[i].position = positions[i];
    MarkChanged();
}

void Mesh::SetUVs(std::span<const Vec2> uvs) {
    vertices_.resize(uvs.size(), Vertex{Vec3(0.0f), Vec2(0.0f), Color32{255, 255, 255, 255}});
    for (size_t i = 0; i < uvs.size(); ++i) vertices_[i].uv = uvs[i];
    MarkChanged();
}

void Mesh::SetColors(std::span<const Color> colors) {
    vertices_.resize(colors.size(), Vertex{Vec3(0.0f), Vec2(0.0f), Color32{255, 255, 255, 255}});
    for (size_t i = 0; i < colors.size(); ++i) vertices_[i].color = Color32::FromColor(colors[i]);
    MarkChanged();
}

void Mesh::SetNormals(std::span<const Vec3> normals) {
    normals_.assign(normals.begin(), normals.end());
    MarkChanged();
}

void Mesh::AddQuad(const Vertex& leftBottom, const Vertex& rightTop, const Vertex& rightBottom,
                   const Vertex& leftTop) {
    // Taken before the pushes, so the pattern is offset to this quad: with 4 vertices present the
    // new indices are 4, 5, 6, 5, 4, 7.
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back(leftBottom);
    vertices_.push_back(rightTop);
    vertices_.push_back(rightBottom);
    vertices_.push_back(leftTop);
    for (uint32_t index : QUAD_INDICES) indices_.push_back(base + index);
    MarkChanged();
}

void Mesh::SetQuadIndices(size_t quadCount) {
    // Replaces the whole index array and leaves the vertices alone; quadCount * 4 vertices must be
    // there by the time it is drawn.
    indices_.resize(quadCount * 6);
    for (size_t q = 0; q < quadCount; ++q) {
        const auto base = static_cast<uint32_t>(q * 4);
        uint32_t* out = &indices_[q * 6];
        for (int i = 0; i < 6; ++i) out[i] = base + QUAD_INDICES[i];
    }
    MarkChanged();
}

void Mesh::SetSubMeshes(std::span<const SubMesh> subMeshes) {
    subMeshes_.assign(subMeshes.begin(), subMeshes.end());
    MarkChanged();
}

SubMesh Mesh::GetSubMesh(size_t index) const {
    // Without explicit ranges the mesh counts as one sub-mesh, built from the current index count
    // so that it follows later changes.
    if (subMeshes_.empty()) {
        if (index != 0) throw std::out_of_range("mesh has one sub-mesh, asked for " + std::to_string(index));
        return {0, static_cast<uint32_t>(indices_.size())};
    }
    if (index >= subMeshes_.size())
        throw std::out_of_range("mesh has " + std::to_string(subMeshes_.size()) + " sub-meshes, asked for " +
                                std::to_string(index));
    return subMeshes_[index];
}

const Bounds& Mesh::GetBounds() const {
    if (!boundsValid_) {
        if (vertices_.empty()) {
            bounds_ = {};
        } else {
            // Starts from a real vertex, not from zero, so a mesh far from the origin does not get
            // a box stretched to include it.
            Vec3 lo = vertices_[0].position, hi = lo;
            for (const Vertex& v : vertices_) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
            bounds_ = {lo, hi};
        }
        boundsValid_ = true;
    }
    return bounds_;
}

}  // namespace platform
