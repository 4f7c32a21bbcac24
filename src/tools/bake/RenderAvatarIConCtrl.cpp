/*
 * Makes one portrait as a coroutine spread over many frames: switch the camera on, fix the pose,
 * take the picture, store it, clean up. StartRenderer raises rendering_ before the routine starts
 * and Render lowers it as its last step, so a caller polls IsRending and reads ResData once it
 * turns false. CheckModel can be called alone beforehand; Render calls it again for the type it
 * stores.
 */
#include "tools/bake/RenderAvatarIConCtrl.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/MyCoroutineManager.h"
#include "data/EnumNames.h"
#include "platform/model/Animation.h"
#include "platform/model/Model.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "presentation/UnitIconRecord.h"
#include "tools/bake/BakeFiles.h"
#include "tools/bake/BakeShot.h"

namespace tools {

// DEFAULT is refused even when the name parses, because IconData uses it as the unset value.
data::TroopType RenderAvatarIConCtrl::CheckModel() const {
    const std::string& name = Object().Name();
    const auto type = data::EnumFromName<data::TroopType>(name);
    if (!type || *type == data::TroopType::DEFAULT)
        throw std::runtime_error(
            fmt::format("bake: the icon model '{}' is not named after a TroopType", name));
    const platform::Model* model = Object().GetComponent<platform::Model>();
    if (model == nullptr) throw std::runtime_error(fmt::format("bake: '{}' is not a model", name));
    if (!model->HasClip(IdleClip))
        throw std::runtime_error(
            fmt::format("bake: the model '{}' ({}) has no clip '{}'", name, model->Source(), IdleClip));
    if (Cam == nullptr)
        throw std::runtime_error(fmt::format("bake: the icon model '{}' has no camera", name));
    return *type;
}

void RenderAvatarIConCtrl::StartRenderer() {
    rendering_ = true;
    core::MyCoroutineManager::StartCoroutine(Render());
}

core::Routine RenderAvatarIConCtrl::Render() {
    Cam->Object().SetActive(true);
    co_yield nullptr;

    result_ = IconData{};
    result_.MType = CheckModel();
    platform::Animation& anim = *Object().GetComponent<platform::Animation>();
    platform::AnimationState& state = anim.AddClip(IdleClip);
    state.weight = 1.0f;
    state.layer = 0;
    state.wrapMode = platform::ClipWrapMode::ClampForever;
    state.speed = 0.0f;  // the pose stays where the baker sets it while frames pass
    state.enabled = true;
    co_yield nullptr;

    // With speed at zero the time set here holds, but the model takes the pose only when Sample
    // applies it. The yield after it lets a frame pass in that pose before the shot is set up.
    state.time = IdleTimeStamp;
    anim.Sample();
    co_yield nullptr;

    constexpr int size = presentation::UnitIconRecord::UNIT_ICON_SIZE;
    BakeShot shot(*Cam, size, size, 1);
    co_yield nullptr;

    result_.Icon = shot.Take();
    co_yield nullptr;

    BakeFiles::WritePng(fmt::format("TMP/ExpIcon/{}_ICON.png", Object().Name()), result_.Icon);
    co_yield nullptr;

    anim.RemoveClip(IdleClip);
    Cam->Object().SetActive(false);
    co_yield nullptr;
    rendering_ = false;
}

}  // namespace tools
