#pragma once
// One photograph of a baking scene: a picture cleared to transparent black, the camera pointed
// at an offscreen target (RGBA 8-bit with a 24-bit depth buffer) `border` pixels smaller on every
// side, and, once the camera has drawn a frame into it, the target read back into the picture
// inside that border. Made by the bakers between two waits of their routines; the camera must
// stay alive until Take.
#include <memory>

#include "platform/render/Image.h"

namespace platform {
class Camera;
class RenderTarget;
}  // namespace platform

namespace tools {

class BakeShot {
public:
    // Throws std::invalid_argument when the target would be empty or too large.
    BakeShot(platform::Camera& camera, int width, int height, int border);
    ~BakeShot();
    BakeShot(const BakeShot&) = delete;
    BakeShot& operator=(const BakeShot&) = delete;

    // After the camera drew: the picture, the camera detached and the target released.
    platform::Image Take();

private:
    platform::Camera* camera_;
    platform::Image picture_;
    std::shared_ptr<platform::RenderTarget> target_;
    int border_;
};

}  // namespace tools
