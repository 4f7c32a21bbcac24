#pragma once
// The floating-message strip: each new message appears at the strip's origin and pushes the
// ones still showing up by MSG_HEIGHT, so the oldest stands highest; ended messages are
// destroyed. A component of the UI camera's child "SysMsgsRoot", made with the UI root; the
// window manager calls ShowMsg. Main thread only.
#include <memory>
#include <string_view>

#include "core/MFList.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class ObjectTemplate;
class SceneObject;
}  // namespace platform

namespace screens {

class MsgItemCtrl;

class SysMsgRoot : public platform::Component {
public:
    static constexpr float MSG_HEIGHT = 48.0f;
    static constexpr std::string_view MSG_TEMPLATE = "UI/Prefabs/MsgItem";

    void ShowMsg(std::string_view text, const platform::Color& color);
    const core::MFList<MsgItemCtrl*>& ActiveMsgItems() const { return activeMsgItems; }

protected:
    void OnCreate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const platform::ObjectTemplate> msgTemplate;
    platform::SceneObject* msgRoot = nullptr;
    core::MFList<MsgItemCtrl*> activeMsgItems;
};

}  // namespace screens
