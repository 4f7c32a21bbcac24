/*
 * Counts the work a GPU device would do without touching a GPU. Draw compares each resource's
 * revision with the last one seen to decide whether it would have been uploaded, and read-backs
 * use the size from BeginFrame or the target.
 */
#include "platform/backend/NullRenderDevice.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Texture.h"

namespace platform {

void NullRenderDevice::BeginFrame(int screenWidth, int screenHeight) {
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
}

void NullRenderDevice::BeginPass(const PassDesc&) {}

void NullRenderDevice::Draw(const DrawCall& draw) {
    // Meshes and textures share this map, so their ids must not overlap. An unseen id starts at 0
    // and counts as an upload once its revision is nonzero.
    auto& meshRevision = revisions_[draw.mesh->Id()];
    if (meshRevision != draw.mesh->Revision()) {
        meshRevision = draw.mesh->Revision();
        ++stats_.meshUploads;
        stats_.vertexBytesUploaded += static_cast<int64_t>(draw.mesh->VertexCount() * sizeof(Vertex));
    }
    for (const auto& [name, texture] : draw.material->Textures()) {
        // A render target's contents are drawn, not uploaded.
        if (!texture || texture->IsRenderTarget()) continue;
        auto& textureRevision = revisions_[texture->Id()];
        if (textureRevision != texture->Revision()) {
            textureRevision = texture->Revision();
            ++stats_.textureUploads;
        }
    }
    ++stats_.drawCalls;
    stats_.triangles += draw.indexCount / 3;
}

Image NullRenderDevice::ReadPixels(const RenderTarget* target) {
    if (target != nullptr) return Image(target->Width(), target->Height());
    return Image(screenWidth_, screenHeight_);
}

}  // namespace platform
