#pragma once
// An offscreen picture cameras can draw into: an RGBA 8-bit colour texture and, optionally, a
// 24-bit depth buffer. The colour texture can be sampled by materials; Renderer::ReadPixels
// brings its contents back. Shared through std::shared_ptr (cameras hold it); main thread only.
#include <memory>

#include "platform/render/GpuResource.h"
#include "platform/render/Texture.h"

namespace platform {

class RenderTarget : public GpuResource {
public:
    // Throws std::invalid_argument unless 1 <= width, height <= Texture::MAX_SIZE.
    RenderTarget(int width, int height, bool withDepth = true);
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int Width() const { return color_->Width(); }
    int Height() const { return color_->Height(); }
    bool HasDepth() const { return withDepth_; }
    const std::shared_ptr<Texture>& ColorTexture() const { return color_; }
    // New size; the contents are lost.
    void Resize(int width, int height);

private:
    std::shared_ptr<Texture> color_;
    bool withDepth_;
};

}  // namespace platform
