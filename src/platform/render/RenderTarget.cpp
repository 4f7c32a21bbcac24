/*
 * Pairs a colour texture with a depth flag; resizing changes the texture in place, so materials
 * sampling it keep the same object.
 */
#include "platform/render/RenderTarget.h"

namespace platform {

RenderTarget::RenderTarget(int width, int height, bool withDepth)
    : color_(std::make_shared<Texture>(width, height, "render target")), withDepth_(withDepth) {
    color_->renderTarget_ = true;
}

void RenderTarget::Resize(int width, int height) {
    color_->Resize(width, height);
    Touch();
}

}  // namespace platform
