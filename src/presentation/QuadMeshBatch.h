#pragma once
// The per-frame rebuild shared by the unit atlases and the particle layers: `quadCount` quads
// written straight into a list of dynamic meshes, at most `maxQuadsPerMesh` to a mesh, new meshes
// made on demand through the owner's factory (which also makes whatever draws them), and the
// meshes not filled this frame cleared. Meshes are never dropped and keep their capacity, so a
// frame with no more quads than an earlier one allocates nothing. Owned by one UnitTexAnim or
// one particle layer; main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/render/Mesh.h"

namespace presentation {

class QuadMeshBatch {
public:
    using MeshFactory = std::function<std::shared_ptr<platform::Mesh>()>;

    QuadMeshBatch(int32_t maxQuadsPerMesh, MeshFactory makeMesh);

    // Makes the first mesh now (the atlases have one from load on).
    void EnsureMeshes(int32_t count);

    // Starts a rebuild of exactly `quadCount` quads; 0 clears every mesh.
    void Begin(int32_t quadCount);
    // The four corners of the next quad, in the mesh's quad order (left-bottom, right-top,
    // right-bottom, left-top). At most `quadCount` calls between Begin and End.
    platform::Vertex* NextQuad();
    // Closes the last filled mesh and clears the rest.
    void End();
    // Every mesh empty, none dropped.
    void ClearAll();
    // Forgets every mesh (their owner destroyed what draws them); the next quads make new ones.
    void DropMeshes() {
        meshes_.clear();
        Begin(0);
    }

    int32_t MaxQuadsPerMesh() const { return maxQuadsPerMesh_; }
    int32_t MeshCount() const { return static_cast<int32_t>(meshes_.size()); }
    // Meshes that hold quads after the last End.
    int32_t FilledMeshCount() const { return filled_; }
    const platform::Mesh& MeshAt(int32_t index) const { return *meshes_[static_cast<size_t>(index)]; }

private:
    void StartMesh();
    void FinishMesh();

    int32_t maxQuadsPerMesh_;
    MeshFactory makeMesh_;
    std::vector<std::shared_ptr<platform::Mesh>> meshes_;
    int32_t remaining_ = 0;  // quads not yet given a mesh
    int32_t current_ = -1;   // mesh being filled
    int32_t quadsInCurrent_ = 0;
    int32_t written_ = 0;  // quads written into the current mesh
    platform::Vertex* cursor_ = nullptr;
    int32_t filled_ = 0;
};

}  // namespace presentation
