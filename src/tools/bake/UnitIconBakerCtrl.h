#pragma once
// The icon baker of one baking scene: when Bake is set, renders every direct child of UnitRoot
// in child order (each a model with a RenderAvatarIConCtrl, active only while it renders) and
// writes the group file "DB/UID_<n>" under the data folder's Resources, n taken from the name of
// the baker's parent (Icons_2 writes group 2). Every model is checked first; a bad one stops the
// bake with an exception naming it and no file is written.
#include "core/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
}

namespace tools {

class UnitIconBakerCtrl : public platform::Component {
public:
    platform::SceneObject* UnitRoot = nullptr;
    bool Bake = false;

    bool IsBaking() const { return isBaking_; }

protected:
    void Update() override;

private:
    core::Routine Baking();
    bool isBaking_ = false;
};

}  // namespace tools
