#pragma once
// The window manager: a component of the persistent UI root that creates windows by name from
// the templates under "UI/", keeps the ordinary windows and the toppings (overlays above them,
// such as the loading screen) on two stacks of which only the tops are shown, and destroys
// windows when they close. It also owns the floating-message strip and builds the yes/no dialog.
// One per process (Instance() while it lives, null otherwise); made once by Create() before any
// other UI, and it survives scene loads. Main thread only. Windows are destroyed through the
// stacks; a window destroyed some other way is dropped from them without showing another.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/MFList.h"
#include "platform/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class Camera;
class SceneManager;
class SceneObject;
}  // namespace platform

namespace screens {

class SysMsgRoot;
class UIBehaviour;

using ConfirmActionHandler = std::function<void()>;

class UIManager : public platform::Component {
public:
    static constexpr std::string_view UI_PATH = "UI/";
    static constexpr int UI_LAYER = 5;
    // Colours of the two kinds of floating message.
    static constexpr platform::Color WARNING_COLOR{1.0f, 0.36f, 0.30f, 1.0f};
    static constexpr platform::Color HIGHLIGHT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};

    static UIManager* Instance() { return instance_; }
    // The UI root ("UIRoot": camera "UICamera" with "ContentRoot" and "SysMsgsRoot" under it)
    // with its manager, kept across scene loads. Registers the UI component kinds first.
    static UIManager& Create(platform::SceneManager& scene);

    // A new window from "UI/" + name under the content root, initialised, not shown and on no
    // stack. Nothing (and a log line) when there is no such template; a template without a
    // window component throws.
    UIBehaviour* CreateWindow(std::string_view wndName);
    // Push: the window moves to the top (never twice on a stack), the old top is hidden.
    void ShowWindow(UIBehaviour* wnd);
    void ShowTopping(UIBehaviour* topping);
    // Nothing when the template is missing: the stack and what it shows stay as they were.
    UIBehaviour* CreateAndShowWindow(std::string_view wndName);
    UIBehaviour* CreateAndShowTopping(std::string_view toppingName);
    template <class T>
    T* CreateAndShowWindow(std::string_view wndName) {
        return dynamic_cast<T*>(CreateAndShowWindow(wndName));
    }
    void DestroyWindow(UIBehaviour* wnd);
    void DestroyTopping(UIBehaviour* topping);
    // Hides and destroys the top window and shows the one below; nothing on an empty stack.
    void DestroyOnTopWindow();
    // Every window from the top down; the toppings stay.
    void ClearAllUIWindows();

    // The dialog with "Yes" and "No"; OK calls `callback`.
    void ShowConfirmationWnd(std::string_view confirmationStr, ConfirmActionHandler callback);
    // The texts are localisation keys; an empty OK text reads "OK", an empty cancel text leaves
    // one centred button.
    void ShowConfirmationWnd(std::string_view confirmationStr, std::string_view OKBtnText,
                             std::string_view cancelBtnText, ConfirmActionHandler okCallback,
                             ConfirmActionHandler cancelCallback);

    // Floating messages, text as given (already localised).
    void ShowWarning(std::string_view msg);
    void ShowHighlightMsg(std::string_view msg);
    void ShowReceivedGoldsMsg(int32_t golds);
    void ShowReceivedGemsMsg(int32_t gems);

    platform::Camera* UICam() const { return mUICam; }
    platform::SceneObject* ContentRoot() const { return mContentTrans; }
    SysMsgRoot* MsgRoot() const { return mMsgRoot; }
    const core::MFList<UIBehaviour*>& WindowList() const { return mWndList; }
    const core::MFList<UIBehaviour*>& ToppingList() const { return mToppingList; }
    UIBehaviour* TopWindow() const { return mWndList.size > 0 ? mWndList[mWndList.size - 1] : nullptr; }
    UIBehaviour* TopTopping() const {
        return mToppingList.size > 0 ? mToppingList[mToppingList.size - 1] : nullptr;
    }

    // Drops a window that is being destroyed from both stacks (UIBehaviour calls it).
    void Forget(UIBehaviour& wnd);

protected:
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void Push(core::MFList<UIBehaviour*>& targetList, UIBehaviour* targetWnd);
    void DestroyWndOnTargetList(core::MFList<UIBehaviour*>& targetList, UIBehaviour* wnd);
    void DestroyNow(UIBehaviour& wnd);

    static UIManager* instance_;

    platform::SceneObject* mContentTrans = nullptr;
    platform::Camera* mUICam = nullptr;
    core::MFList<UIBehaviour*> mWndList;
    core::MFList<UIBehaviour*> mToppingList;
    SysMsgRoot* mMsgRoot = nullptr;
};

}  // namespace screens
