#include "platform/ui/UIPlayOnce.h"

#include <algorithm>

#include "platform/runtime/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UIFields.h"
#include "platform/ui/UIWidget.h"

namespace platform {

void UIPlayOnce::Configure(const nlohmann::json& fields) {
    for (const auto& [key, value] : fields.items()) {
        if (key == "type") continue;
        if (key == "duration") {
            duration_ = uifields::Number(key, value);
            if (!(duration_ > 0.0f)) uifields::Fail(key, "more than 0 seconds");
        } else if (key == "fromScale") {
            fromScale_ = uifields::Number(key, value);
        } else if (key == "toScale") {
            toScale_ = uifields::Number(key, value);
        } else if (key == "fromAlpha") {
            fromAlpha_ = uifields::Number(key, value);
        } else if (key == "toAlpha") {
            toAlpha_ = uifields::Number(key, value);
        } else if (key == "easeOut") {
            easeOut_ = uifields::Boolean(key, value);
        } else {
            throw std::runtime_error("unknown field \"" + key + "\"");
        }
    }
}

void UIPlayOnce::OnCreate() {
    Apply(0.0f);  // the first frame drawn already shows the start
}

void UIPlayOnce::Apply(float t) {
    const float s = easeOut_ ? 1.0f - (1.0f - t) * (1.0f - t) : t;
    const float scale = fromScale_ + (toScale_ - fromScale_) * s;
    GetTransform().SetLocalScale(Vec3(scale));
    const float alpha = fromAlpha_ + (toAlpha_ - fromAlpha_) * t;
    for (UIWidget* widget : Object().GetComponents<UIWidget>()) widget->SetAlpha(alpha);
}

void UIPlayOnce::Update() {
    elapsed_ += Time::UnscaledDeltaTime();
    const float t = std::min(1.0f, elapsed_ / duration_);
    Apply(t);
    if (t >= 1.0f) Scene().Destroy(Object());
}

}  // namespace platform
