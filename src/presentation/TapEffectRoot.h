#pragma once
// Shows a small effect at every click or tap anywhere on the screen. A behaviour on the UI
// camera object; it keeps that object's root across scene loads and listens to the UI toolkit's
// global click from its creation to its destruction, showing effects while enabled. The effects
// are children of its object and remove themselves. Without the effect template it logs once
// and ignores taps. Main thread only.
#include <memory>

#include "platform/scene/Component.h"

namespace platform {
class Camera;
class ObjectTemplate;
class SceneObject;
}  // namespace platform

namespace presentation {

class TapEffectRoot final : public platform::Component {
public:
    static constexpr const char* TAP_EFFECT_PREF_PATH = "Prefabs/Particles/TapEffect";

    TapEffectRoot() = default;

    // False when the template was missing at creation.
    bool HasEffect() const { return tapEffectPref != nullptr; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnClick();

    platform::Camera* camRefs = nullptr;
    std::shared_ptr<const platform::ObjectTemplate> tapEffectPref;
    int clickToken = 0;
};

}  // namespace presentation
