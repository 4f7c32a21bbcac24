#pragma once
// A tap on its object deactivates `TargetObj`, or the object itself when no target is set. The
// template names the target by a path from the object ("TargetObj": "../Panel"; ".." climbs to
// the parent); an unknown path is refused when the object is created. The object needs a widget
// to be hit. Main thread only.
#include <string>

#include "platform/ui/UIInteractive.h"

namespace platform {
class SceneObject;
}

namespace core {

class TapToHide final : public platform::UIInteractive {
public:
    static constexpr const char* COMPONENT_TYPE = "TapToHide";

    platform::SceneObject* TargetObj() const { return target_; }
    void SetTargetObj(platform::SceneObject* target) { target_ = target; }
    void OnClick() override;

protected:
    void Configure(const nlohmann::json& fields) override;
    void OnCreate() override;

private:
    std::string targetPath_;
    platform::SceneObject* target_ = nullptr;
};

}  // namespace core
