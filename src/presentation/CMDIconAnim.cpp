/*
 * Turns a clip name into a still pose: only the name's ending decides the tint and the tilt.
 */
#include "presentation/CMDIconAnim.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/SceneObject.h"
#include "platform/ui/UIWidget.h"

namespace presentation {

namespace {
constexpr std::string_view STUN_SUFFIX = "_STUN";
}

void CMDIconAnim::Play(std::string_view clipName) {
    playing_ = std::string(clipName);
    // The length test comes first, since the subtraction would wrap round for a shorter name;
    // "CMD_STUN" has 8 characters, so the last 5 are compared.
    stunned_ = clipName.size() >= STUN_SUFFIX.size() &&
               clipName.substr(clipName.size() - STUN_SUFFIX.size()) == STUN_SUFFIX;
    if (platform::UIWidget* icon = Object().GetComponent<platform::UIWidget>())
        icon->SetColor(stunned_ ? STUN_TINT : platform::Color{1.0f, 1.0f, 1.0f, 1.0f});
    const float tilt = stunned_ ? glm::radians(STUN_TILT_DEGREES) : 0.0f;
    GetTransform().SetLocalRotation(glm::angleAxis(tilt, platform::Vec3{0.0f, 0.0f, 1.0f}));
}

}  // namespace presentation
