/*
 * Turns three clips of one model into a list of frames and one atlas. StartRenderer keeps the
 * caller's camera and starts Render, which for each clip and moment poses the model, measures it,
 * fits the camera to the bounds, takes a picture and records size and offset. Pictures and frame
 * data share one index, j * n + f, so the UVs that come back from packing can be matched to their
 * frames at the end. The caller polls IsRending before it reads ResData.
 */
#include "tools/bake/RenderAvatarMeshTexCtrl.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/MyCoroutineManager.h"
#include "data/EnumNames.h"
#include "platform/model/Animation.h"
#include "platform/model/Model.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "presentation/UnitAnimType.h"
#include "presentation/UnitTexAnimRecord.h"
#include "tools/bake/BakeAtlas.h"
#include "tools/bake/BakeFiles.h"
#include "tools/bake/BakeShot.h"

namespace tools {

// Rounds up, so the last partial pixel is kept: 1.01 units make 151.5, hence 152 pixels. The small
// subtraction stops float noise from adding a pixel: a product of 150.0001 still gives 150. A size
// of zero gives 3.
int RenderAvatarMeshTexCtrl::PictureSize(float worldUnits) {
    // At least a pixel inside the one-pixel border.
    return std::max(3, static_cast<int>(std::ceil(worldUnits * TEX_SIZE_PER_GRID - 1e-3f)));
}

data::TroopType RenderAvatarMeshTexCtrl::CheckModel() const {
    const std::string& name = Object().Name();
    const auto type = data::EnumFromName<data::TroopType>(name);
    if (!type || *type == data::TroopType::DEFAULT)
        throw std::runtime_error(fmt::format("bake: the model '{}' is not named after a TroopType", name));
    const platform::Model* model = Object().GetComponent<platform::Model>();
    if (model == nullptr) throw std::runtime_error(fmt::format("bake: '{}' is not a model", name));
    for (const std::string& clip : clips)
        if (!model->HasClip(clip))
            throw std::runtime_error(
                fmt::format("bake: the model '{}' ({}) has no clip '{}'", name, model->Source(), clip));
    return *type;
}

void RenderAvatarMeshTexCtrl::StartRenderer(platform::Camera& cam) {
    cam_ = &cam;
    rendering_ = true;
    core::MyCoroutineManager::StartCoroutine(Render());
}

core::Routine RenderAvatarMeshTexCtrl::Render() {
    // A root set beforehand wins. If the child is not found either, LockingRoot stays null and the
    // offsets below fall back to the plain centre of the bounds.
    if (LockingRoot == nullptr) LockingRoot = Object().FindChild("Bip001");
    co_yield nullptr;

    result_ = BakeData{};
    result_.MType = CheckModel();
    result_.IsMoreDetails = IsMoreDetails;
    result_.IsPlayer = IsPlayer;
    const int n = presentation::UnitTexAnimRecord::FrameCountFor(IsMoreDetails);
    // One flat slot per clip and frame. With n = 8, frame 2 of the second clip lands at 1 * 8 + 2
    // = 10.
    std::vector<platform::Image> pictures(static_cast<size_t>(3 * n));
    result_.AnimTexDataArray.resize(static_cast<size_t>(3 * n));
    co_yield nullptr;

    platform::Animation& anim = *Object().GetComponent<platform::Animation>();
    platform::Model& model = *Object().GetComponent<platform::Model>();
    const std::string modelName = Object().Name() + (IsPlayer ? "" : "_OPPONENT");
    for (int j = 0; j < 3; ++j) {
        platform::AnimationState& state = anim.AddClip(clips[static_cast<size_t>(j)]);
        state.weight = 1.0f;
        state.layer = 0;
        state.wrapMode = platform::ClipWrapMode::ClampForever;
        state.speed = 0.0f;  // the pose stays where the baker sets it while frames pass
        state.enabled = true;
        const float length = state.Length();
        // Dividing by n - 1 puts the first frame at 0 and the last at the clip's end: a 1.4 second
        // clip with n = 8 is sampled every 0.2 seconds. The clamp below catches rounding that
        // would step past the end.
        const float step = length / static_cast<float>(n - 1);
        // Read once before the clip's first Sample, so all frames of the clip are measured from
        // the same point.
        const platform::Vec3 origin =
            LockingRoot ? LockingRoot->GetTransform().Position() : platform::Vec3(0.0f);
        for (int f = 0; f < n; ++f) {
            state.time = std::min(std::max(step * static_cast<float>(f), 0.0f), length);
            anim.Sample();
            co_yield nullptr;

            const auto bounds = model.WorldBounds();
            if (!bounds)
                throw std::runtime_error(fmt::format("bake: the model '{}' shows nothing", Object().Name()));
            const platform::Vec3 centre = bounds->Center();
            const platform::Vec3 extent = bounds->max - bounds->min;
            cam_->SetOrthographic(true);
            // The orthographic size is half the visible height, so the pose fills the picture from
            // top to bottom. The camera stands one unit before the nearest z and the far plane
            // reaches one unit past the farthest: for z from -0.5 to 0.5 it stands at -1.5 and
            // sees as far as 1.5.
            cam_->SetOrthographicSize(extent.y / 2.0f);
            cam_->SetNearClip(0.01f);
            cam_->SetFarClip(extent.z + 2.0f);
            cam_->GetTransform().SetPosition({centre.x, centre.y, bounds->min.z - 1.0f});
            presentation::UnitTexAnimFrame& frame = result_.AnimTexDataArray[static_cast<size_t>(j * n + f)];
            frame.Height = extent.y;
            frame.Width = extent.x;
            // Takes the root's own travel out of the offset. If the root moved from x = 0 to x = 2
            // and the centre is at 2.1, the offset is 0 + (2.1 - 2) = 0.1, so the clip plays on
            // the spot.
            const platform::Vec3 offset =
                LockingRoot ? origin + (centre - LockingRoot->GetTransform().Position()) : centre;
            frame.Offset = {offset.x, offset.y};
            BakeShot shot(*cam_, PictureSize(extent.x), PictureSize(extent.y), 1);
            co_yield nullptr;

            platform::Image& picture = pictures[static_cast<size_t>(j * n + f)];
            picture = shot.Take();
            BakeFiles::WritePng(fmt::format("TMP/ExpTex/{}_{}_{}.png", modelName,
                                            data::EnumName(static_cast<presentation::UnitAnimType>(j)), f),
                                picture);
        }
        // Each clip is added with full weight on layer 0, so this one must go before the next is
        // added, or the two would both drive the pose.
        anim.RemoveClip(clips[static_cast<size_t>(j)]);
    }

    PackedAtlas packed = BakeAtlas::Pack(pictures, IsMoreDetails ? DETAILED_ATLAS_SIZE : NORMAL_ATLAS_SIZE);
    for (size_t i = 0; i < packed.uvs.size(); ++i) result_.AnimTexDataArray[i].UV = packed.uvs[i];
    result_.AnimTex = std::move(packed.atlas);
    BakeFiles::WritePng(fmt::format("TMP/ExpIcon/{}_Packed.png", modelName), result_.AnimTex);
    rendering_ = false;
}

}  // namespace tools
