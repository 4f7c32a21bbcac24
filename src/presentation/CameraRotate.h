#pragma once
// Orbits a perspective camera about the world's up axis through the origin while the player
// drags with a mouse button held, keeps it looking at `pivot`, and toggles a zoomed field of
// view with the secondary button: a model viewer, independent of the battle camera. A behaviour
// on the camera object (it needs a perspective Camera there); reads the engine's pointer input.
// Moves only its own object. Main thread only.
#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
}

namespace presentation {

class CameraRotate final : public platform::Component {
public:
    CameraRotate() = default;

    // Field of view in degrees while zoomed, and otherwise.
    int zoom = 22;
    int normal = 40;
    // How fast the field of view follows (blend factor per second).
    float smooth = 5.0f;
    platform::Vec3 pivot{0.0f, 1.0f, 0.0f};
    // While true (a screen button is being pressed), the pointer does not turn the camera.
    bool clickingButton = false;

    // Degrees per frame; only x turns the camera.
    const platform::Vec2& RotationVelocity() const { return rotationVelocity; }
    bool IsZoomed() const { return isZoomed; }
    platform::Camera& Cam() const;

protected:
    // Template fields: "zoom", "normal", "smooth", "pivot": [x, y, z], "clickingButton".
    void Configure(const nlohmann::json& fields) override;
    void Start() override;
    void Update() override;

private:
    mutable platform::Camera* cam = nullptr;
    platform::Vec2 rotationVelocity{0.0f};
    bool isZoomed = false;
};

}  // namespace presentation
