/*
 * Redirects a camera to an offscreen target and later copies what it drew into the middle of a
 * larger picture. The constructor redirects, the caller lets a frame run, and Take reads back.
 * Take moves the picture out and drops the target, so an object serves for one shot.
 */
#include "tools/bake/BakeShot.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Engine.h"

namespace tools {

BakeShot::BakeShot(platform::Camera& camera, int width, int height, int border)
    : camera_(&camera), picture_(width, height), border_(border) {
    if (width - 2 * border < 1 || height - 2 * border < 1)
        throw std::invalid_argument("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                    " has no room inside a border of " + std::to_string(border));
    target_ = std::make_shared<platform::RenderTarget>(width - 2 * border, height - 2 * border, true);
    camera.SetTargetTexture(target_);
}

BakeShot::~BakeShot() {
    // After Take target_ is null and the camera is not touched, so it may be gone by then. A
    // camera given another target meanwhile keeps it.
    if (target_ && camera_->TargetTexture() == target_) camera_->SetTargetTexture(nullptr);
}

platform::Image BakeShot::Take() {
    const platform::Image drawn = platform::Engine::Instance().GetRenderer().ReadPixels(*target_);
    // Copied by rows because the picture is wider than the target: with width 10 and border 1, the
    // first row starts at pixel 11, byte 44.
    for (int y = 0; y < drawn.height; ++y)
        std::memcpy(&picture_.pixels[(static_cast<size_t>(y + border_) * picture_.width + border_) * 4],
                    &drawn.pixels[static_cast<size_t>(y) * drawn.width * 4],
                    static_cast<size_t>(drawn.width) * 4);
    camera_->SetTargetTexture(nullptr);
    target_.reset();
    return std::move(picture_);
}

}  // namespace tools
