/*
 * Stacks messages under its own object and removes them when they have faded. ShowMsg shifts the
 * items in activeMsgItems up and adds the new one; LateUpdate drops those that report their end.
 * The scene owns the message objects, and the list only points at them.
 */
#include "screens/SysMsgRoot.h"

#include <stdexcept>
#include <string>

#include "platform/Resources.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "screens/MsgItemCtrl.h"

namespace screens {

void SysMsgRoot::OnCreate() {
    msgRoot = &Object();
}

void SysMsgRoot::ShowMsg(std::string_view text, const platform::Color& color) {
    // Loaded at the first message and then kept for the later ones.
    if (!msgTemplate) {
        msgTemplate = platform::Resources::Instance().LoadTemplate(MSG_TEMPLATE);
        if (!msgTemplate) throw std::runtime_error("no message template " + std::string(MSG_TEMPLATE));
    }
    // The ones showing move up first, so the new one takes the origin.
    for (MsgItemCtrl* item : activeMsgItems) {
        platform::Transform& t = item->GetTransform();
        platform::Vec3 p = t.LocalPosition();
        // With three messages the oldest stands at 96, the next at 48 and the newest at 0.
        p.y += MSG_HEIGHT;
        t.SetLocalPosition(p);
    }
    platform::SceneObject& object = Scene().Instantiate(*msgTemplate, msgRoot);
    object.GetTransform().SetLocalPose({0.0f, 0.0f, 0.0f}, platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    object.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    MsgItemCtrl* item = object.GetComponent<MsgItemCtrl>();
    if (item == nullptr) {
        // Removes the unusable object before throwing; it is not in the list yet, so LateUpdate
        // would never clear it away.
        Scene().DestroyImmediate(object);
        throw std::runtime_error("message template " + std::string(MSG_TEMPLATE) + " has no MsgItemCtrl");
    }
    item->SetMsg(text, color);
    activeMsgItems.Add(item);
}

void SysMsgRoot::LateUpdate() {
    // Runs backwards, so that RemoveAt shifts only items already looked at.
    for (int32_t i = activeMsgItems.size - 1; i >= 0; --i) {
        MsgItemCtrl* item = activeMsgItems[i];
        if (!item->IsEnd()) continue;
        // Taken off the list before its object is destroyed, so no dangling pointer stays there
        // for ShowMsg to move.
        activeMsgItems.RemoveAt(i);
        Scene().Destroy(item->Object());
    }
}

void SysMsgRoot::OnDestroy() {
    activeMsgItems.Clear();
}

}  // namespace screens
