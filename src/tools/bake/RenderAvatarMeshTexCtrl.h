#pragma once
// On each model of an animation baking scene: photographs the model from the baker's camera at
// 8 (or 12) evenly spaced moments of its idle, run and attack clips, measures each pose's bounds
// for the frame's size and offset, and packs the pictures into the model's atlas (ResData).
// Started by UnitTexAnimBakerCtrl, one model at a time; IsRending stays true until ResData is
// complete. The model object's name must be a TroopType name and the model must carry the three
// clips, or the routine throws naming the model. Writes the inspection pictures under TMP/.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Routine.h"
#include "data/TroopType.h"
#include "platform/Math.h"
#include "platform/render/Image.h"
#include "platform/scene/Component.h"
#include "presentation/FrameInfos.h"

namespace platform {
class Camera;
class SceneObject;
}  // namespace platform

namespace tools {

class RenderAvatarMeshTexCtrl : public platform::Component {
public:
    static constexpr int TEX_SIZE_PER_GRID = 150;  // pixels per world unit
    static constexpr int NORMAL_ATLAS_SIZE = 1024;
    static constexpr int DETAILED_ATLAS_SIZE = 2048;

    struct BakeData {
        data::TroopType MType = data::TroopType::DEFAULT;
        bool IsMoreDetails = false;
        bool IsPlayer = false;
        std::vector<presentation::UnitTexAnimFrame> AnimTexDataArray;  // idle, then run, then attack
        platform::Image AnimTex;
    };

    std::array<std::string, 3> clips{"IDLE", "RUN", "ATTACK"};  // idleClip, runClip, attackClip
    platform::SceneObject* LockingRoot = nullptr;
    bool IsMoreDetails = false;
    bool IsPlayer = false;

    // The TroopType of the model object, and whether it carries the three clips; throws
    // std::runtime_error naming the model when not.
    data::TroopType CheckModel() const;
    void StartRenderer(platform::Camera& cam);
    bool IsRending() const { return rendering_; }
    const BakeData& ResData() const { return result_; }
    // The picture size of a pose `width` x `height` world units wide and high.
    static int PictureSize(float worldUnits);

private:
    core::Routine Render();

    platform::Camera* cam_ = nullptr;
    bool rendering_ = false;
    BakeData result_;
};

}  // namespace tools
