#pragma once
// One floating message: a label that fades linearly from opaque to transparent over
// FADE_OUT_DURATION seconds of frame time and then reports itself ended, for the strip to
// destroy. Made from the message template by SysMsgRoot, which owns its life.
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class Transform;
class UILabel;
}  // namespace platform

namespace screens {

class MsgItemCtrl : public platform::Component {
public:
    static constexpr float FADE_OUT_DURATION = 4.8f;

    void SetMsg(std::string_view text, const platform::Color& color);
    bool IsEnd() const { return isEnd; }
    float Duration() const { return duration; }
    platform::UILabel* Label() const { return lbl; }

protected:
    void OnCreate() override;
    void Update() override;

private:
    platform::Transform* trans = nullptr;
    platform::UILabel* lbl = nullptr;
    float duration = 0.0f;
    bool isEnd = false;
};

}  // namespace screens
