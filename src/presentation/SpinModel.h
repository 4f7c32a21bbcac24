#pragma once
// Turns a model about the view axis while the player drags across it (a commander's figure on
// the commander screens). It hears the UI toolkit's drags, so its object must be a UI hit target:
// give it a widget covering the area (the picture of the model). The turned object is `target`,
// or its own object when none is set; kept by id, so the target may be destroyed first.
// Main thread only.
#include <string>

#include "platform/Math.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UIInteractive.h"

namespace presentation {

class SpinModel final : public platform::UIInteractive {
public:
    SpinModel() = default;

    // Degrees per pixel of horizontal drag, times one half. Set per object.
    float speed = 1.0f;

    // nullptr turns its own object.
    void SetTarget(platform::SceneObject* object);
    // The object turned: the target, its own object when none is set, nullptr once the target
    // is gone (a drag then turns nothing).
    platform::SceneObject* TargetObject() const;

    void OnDrag(const platform::Vec2& delta) override;

protected:
    // Template fields: "speed", "target": path of a child object.
    void Configure(const nlohmann::json& fields) override;
    void OnCreate() override;

private:
    platform::ObjectId target = 0;
    std::string targetPath;
};

}  // namespace presentation
