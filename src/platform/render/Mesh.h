#pragma once
// Triangles to draw: interleaved vertices (position, uv, colour), optional normals, 32-bit
// indices split into sub-meshes (one material each). Built for rebuilding every frame: Clear()
// and the writers keep their capacity, so a mesh refilled with the same number of quads
// allocates nothing, and the device uploads it once per frame in which it changed.
// Shared through std::shared_ptr (renderers hold it); main thread only.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Color32.h"
#include "platform/render/GpuResource.h"

namespace platform {

struct Vertex {
    Vec3 position;
    Vec2 uv;
    Color32 color;
};
static_assert(sizeof(Vertex) == 24, "vertices are uploaded as they lie in memory");

struct SubMesh {
    uint32_t indexStart = 0;
    uint32_t indexCount = 0;
};

struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 Center() const { return (min + max) * 0.5f; }
};

class Mesh : public GpuResource {
public:
    // The index pattern of one quad whose corners are written in the order
    // (left-bottom, right-top, right-bottom, left-top): triangles 0,1,2 and 1,0,3.
    static constexpr uint32_t QUAD_INDICES[6] = {0, 1, 2, 1, 0, 3};

    Mesh() = default;
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    // No vertices, indices or sub-meshes; capacity kept.
    void Clear();

    // --- writing; every writer marks the mesh changed ---
    // The vertex array resized to `count` (new vertices uninitialised) for filling in place.
    std::span<Vertex> ResizeVertices(size_t count);
    std::span<uint32_t> ResizeIndices(size_t count);
    void SetVertices(std::span<const Vertex> vertices);
    void SetIndices(std::span<const uint32_t> indices);
    // Stream setters: each sets the vertex count to its size (the others keep their values).
    void SetPositions(std::span<const Vec3> positions);
    void SetUVs(std::span<const Vec2> uvs);
    void SetColors(std::span<const Color> colors);
    void SetNormals(std::span<const Vec3> normals);  // empty: no normals
    // Appends one quad in QUAD_INDICES corner order.
    void AddQuad(const Vertex& leftBottom, const Vertex& rightTop, const Vertex& rightBottom,
                 const Vertex& leftTop);
    // Indices for `quadCount` quads of 4 consecutive vertices each, in the QUAD_INDICES pattern.
    void SetQuadIndices(size_t quadCount);
    // Empty: one sub-mesh covering every index. Ranges must lie inside the index array at draw time.
    void SetSubMeshes(std::span<const SubMesh> subMeshes);
    // Call after writing through a span obtained earlier in the frame.
    void MarkChanged() {
        Touch();
        boundsValid_ = false;
    }

    // --- reading ---
    std::span<const Vertex> Vertices() const { return vertices_; }
    std::span<const uint32_t> Indices() const { return indices_; }
    std::span<const Vec3> Normals() const { return normals_; }
    size_t VertexCount() const { return vertices_.size(); }
    size_t IndexCount() const { return indices_.size(); }
    size_t SubMeshCount() const { return subMeshes_.empty() ? 1 : subMeshes_.size(); }
    SubMesh GetSubMesh(size_t index) const;
    // Of the positions, recomputed after a change.
    const Bounds& GetBounds() const;

    // Rewritten often: the device keeps a streaming buffer for it.
    void MarkDynamic(bool dynamic = true) { dynamic_ = dynamic; }
    bool IsDynamic() const { return dynamic_; }
    // Each group of 6 indices is one quad; the renderer draws the quads far to near (by their
    // first vertex) so that overlapping transparent quads of one mesh blend in depth order.
    void SetSortQuadsByDepth(bool sort) { sortQuads_ = sort; }
    bool SortsQuadsByDepth() const { return sortQuads_; }

private:
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Vec3> normals_;
    std::vector<SubMesh> subMeshes_;
    mutable Bounds bounds_;
    mutable bool boundsValid_ = false;
    bool dynamic_ = false;
    bool sortQuads_ = false;
};

}  // namespace platform
