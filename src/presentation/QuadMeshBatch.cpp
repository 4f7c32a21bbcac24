/*
 * Spreads an announced number of quads over a growing list of meshes. A rebuild runs Begin, one
 * NextQuad per quad, then End; NextQuad opens and closes meshes as it goes. With 100 quads to a
 * mesh, 250 quads fill three meshes with 100, 100 and 50.
 */
#include "presentation/QuadMeshBatch.h"

#include <algorithm>
#include <stdexcept>

namespace presentation {

QuadMeshBatch::QuadMeshBatch(int32_t maxQuadsPerMesh, MeshFactory makeMesh)
    : maxQuadsPerMesh_(maxQuadsPerMesh), makeMesh_(std::move(makeMesh)) {
    if (maxQuadsPerMesh_ < 1)
        throw std::invalid_argument("QuadMeshBatch: a mesh must hold at least one quad");
}

void QuadMeshBatch::EnsureMeshes(int32_t count) {
    while (MeshCount() < count) meshes_.push_back(makeMesh_());
}

void QuadMeshBatch::Begin(int32_t quadCount) {
    remaining_ = std::max(quadCount, 0);
    current_ = -1;
    quadsInCurrent_ = 0;
    written_ = 0;
    cursor_ = nullptr;
    filled_ = 0;
}

void QuadMeshBatch::StartMesh() {
    ++current_;
    EnsureMeshes(current_ + 1);
    quadsInCurrent_ = std::min(remaining_, maxQuadsPerMesh_);
    remaining_ -= quadsInCurrent_;
    written_ = 0;
    cursor_ = meshes_[static_cast<size_t>(current_)]
                  ->ResizeVertices(static_cast<size_t>(quadsInCurrent_) * 4)
                  .data();
}

void QuadMeshBatch::FinishMesh() {
    platform::Mesh& mesh = *meshes_[static_cast<size_t>(current_)];
    // Six indices per quad depend on the quad count alone, so they are rebuilt only when the count
    // changes.
    if (mesh.IndexCount() != static_cast<size_t>(quadsInCurrent_) * 6)
        mesh.SetQuadIndices(static_cast<size_t>(quadsInCurrent_));
    mesh.MarkChanged();
    filled_ = current_ + 1;
}

platform::Vertex* QuadMeshBatch::NextQuad() {
    // A full mesh is closed at the next request, not with its last quad, because the caller writes
    // the corners after this call returns.
    if (current_ < 0 || written_ == quadsInCurrent_) {
        if (current_ >= 0) FinishMesh();
        if (remaining_ == 0) throw std::logic_error("QuadMeshBatch: more quads than announced");
        StartMesh();
    }
    platform::Vertex* quad = cursor_;
    cursor_ += 4;
    ++written_;
    return quad;
}

void QuadMeshBatch::End() {
    if (current_ >= 0) FinishMesh();
    // filled_ is also the index of the first mesh left over from an earlier, larger rebuild.
    for (int32_t m = filled_; m < MeshCount(); ++m)
        if (meshes_[static_cast<size_t>(m)]->VertexCount() != 0 ||
            meshes_[static_cast<size_t>(m)]->IndexCount() != 0)
            meshes_[static_cast<size_t>(m)]->Clear();
    current_ = -1;
    remaining_ = 0;
}

void QuadMeshBatch::ClearAll() {
    Begin(0);
    End();
}

}  // namespace presentation
