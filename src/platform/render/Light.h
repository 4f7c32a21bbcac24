#pragma once
// The directional light and ambient term that lit materials (the "Lit" shader) are drawn
// with. The light travels along its object's +z. Per camera the renderer takes the first
// enabled light on a layer the camera sees; without one, lit draws get DefaultLighting().
// Lists itself with the scene while enabled. Main thread only.
//
// Template fields: "color": [r, g, b, a], "ambient": [r, g, b, a].
#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace platform {

struct Lighting {
    Vec3 direction{0.0f, 0.0f, 1.0f};  // the way the light travels, unit length
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Color ambient{0.0f, 0.0f, 0.0f, 1.0f};
};

class Light : public Component {
public:
    // From the upper left, behind the viewer, and a soft fill.
    static Lighting DefaultLighting();

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    const Color& Ambient() const { return ambient_; }
    void SetAmbient(const Color& ambient) { ambient_ = ambient; }
    Lighting Current() const;

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Color color_{0.8f, 0.8f, 0.8f, 1.0f};
    Color ambient_{0.35f, 0.35f, 0.38f, 1.0f};
};

}  // namespace platform
