#pragma once
// The animation baker of one baking scene: when Bake is set, photographs every direct child of
// UnitsRoot in child order (each a model with a RenderAvatarMeshTexCtrl, activated only while it
// renders) and writes their records as the group file "DB/TAT_<n>" under the data folder's
// Resources, n taken from the name of the baker's parent (Bake_12 writes group 12). Every model
// is checked before the first picture; a bad one stops the bake with an exception naming it and
// no file is written. The file is written only once every model has rendered.
#include "core/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
class SceneObject;
}  // namespace platform

namespace tools {

class UnitTexAnimBakerCtrl : public platform::Component {
public:
    platform::SceneObject* UnitsRoot = nullptr;
    platform::Camera* RenderCam = nullptr;
    bool Bake = false;

    bool IsBaking() const { return isBaking_; }

protected:
    void Update() override;

private:
    core::Routine Baking();
    bool isBaking_ = false;
};

}  // namespace tools
