#pragma once
// On each model of an icon baking scene: renders a 1024 x 1024 portrait with the model's own
// camera (Cam, whose object is active only while it renders) in the pose of IdleClip at
// IdleTimeStamp, inside a one-pixel transparent border. Started by UnitIconBakerCtrl, one model
// at a time. The model object's name must be a TroopType name and the model must carry IdleClip,
// or the routine throws naming the model. Writes the inspection picture under TMP/ExpIcon.
#include <string>

#include "core/Routine.h"
#include "data/TroopType.h"
#include "platform/render/Image.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
}

namespace tools {

class RenderAvatarIConCtrl : public platform::Component {
public:
    struct IconData {
        data::TroopType MType = data::TroopType::DEFAULT;
        platform::Image Icon;
    };

    platform::Camera* Cam = nullptr;
    std::string IdleClip = "IDLE";
    float IdleTimeStamp = 0.0f;

    // Throws std::runtime_error naming the model when its name or clip is wrong.
    data::TroopType CheckModel() const;
    void StartRenderer();
    bool IsRending() const { return rendering_; }
    const IconData& ResData() const { return result_; }

private:
    core::Routine Render();
    bool rendering_ = false;
    IconData result_;
};

}  // namespace tools
