#pragma once
// Renders whatever its camera sees into one picture of exactly TexWidth x TexHeight pixels (no
// border) and writes it as PNG, or JPG when IsPNG is false, to "{data folder}/{OutputFolder}/
// {OutputName}.png|.jpg": the formation icons and other stills. Started by setting Bake; there is
// no guard against a second start while one runs. IsDone tells the bake run it has finished.
#include <string>

#include "core/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
}

namespace tools {

class RenderIconOrSlashCtrl : public platform::Component {
public:
    int TexWidth = 256;
    int TexHeight = 256;
    platform::Camera* Cam = nullptr;
    std::string OutputFolder;
    std::string OutputName;
    bool IsPNG = true;
    bool Bake = false;

    bool IsDone() const { return done_; }

protected:
    void Update() override;

private:
    core::Routine Rendering();
    bool done_ = false;
};

}  // namespace tools
