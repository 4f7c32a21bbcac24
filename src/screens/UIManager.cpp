/*
 * Builds the UI root and runs its two window stacks. Create lays out the objects that OnCreate
 * then looks up; from there CreateWindow makes a hidden, initialised window, Push puts it on a
 * stack and shows it, and closing takes it off the stack before destroying it. The last entry of
 * each list is its top. Both stacks share Push and DestroyWndOnTargetList, while Esc and
 * ClearAllUIWindows act on the ordinary windows alone. The lists hold plain pointers, so an entry
 * must be gone before its window is.
 */
#include "screens/UIManager.h"

#include <stdexcept>
#include <string>

#include "platform/AdvertService.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/i18n/Localization.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRoot.h"
#include "progress/ProgressUi.h"
#include "screens/AdvertWindowView.h"
#include "screens/ProgressUiHook.h"
#include "screens/ScreenComponents.h"
#include "screens/SysMsgRoot.h"
#include "screens/UIBehaviour.h"
#include "screens/UIConfirmation.h"

namespace screens {
namespace {

// The key code of Esc (the platform's key codes are SDL's).
constexpr int32_t KEY_ESCAPE = 27;
// Where floating messages start: high on the screen, above a dialog's text.
constexpr float MSG_STRIP_Y = 200.0f;

}  // namespace

UIManager* UIManager::instance_ = nullptr;

UIManager& UIManager::Create(platform::SceneManager& scene) {
    RegisterScreenComponents();
    UIManager* made = nullptr;
    // The root first, on its own: its camera exists once its creation hook has run.
    platform::UIRoot& root = platform::UIRoot::Create(scene, "UIRoot");
    scene.Build([&] {
        platform::SceneObject& camera = root.UICamera()->Object();
        platform::SceneObject& content = scene.CreateObject("ContentRoot", &camera);
        content.SetLayer(UI_LAYER);
        platform::SceneObject& msgs = scene.CreateObject("SysMsgsRoot", &camera);
        msgs.SetLayer(UI_LAYER);
        msgs.GetTransform().SetLocalPosition({0.0f, MSG_STRIP_Y, 0.0f});
        msgs.AddComponent<SysMsgRoot>();
        // The manager comes after the content root and the strip, because OnCreate looks both up
        // and throws when either is missing.
        made = &root.Object().AddComponent<UIManager>();
        scene.KeepOnSceneLoad(root.Object());
    });
    return *made;
}

void UIManager::OnCreate() {
    if (instance_ != nullptr && instance_ != this)
        throw std::logic_error("UIManager: a second window manager was created");
    instance_ = this;
    const auto& children = Object().Children();
    // The camera has to be the root's first child: it is looked for nowhere else, and both named
    // objects are searched under it.
    platform::SceneObject* camera = children.empty() ? nullptr : children.front();
    mUICam = camera != nullptr ? camera->GetComponent<platform::Camera>() : nullptr;
    if (mUICam == nullptr) throw std::runtime_error("UIManager: the UI root's first child holds no camera");
    mContentTrans = camera->FindChild("ContentRoot");
    if (mContentTrans == nullptr) throw std::runtime_error("UIManager: the UI camera has no \"ContentRoot\"");
    platform::SceneObject* msgs = camera->FindChild("SysMsgsRoot");
    mMsgRoot = msgs != nullptr ? msgs->GetComponent<SysMsgRoot>() : nullptr;
    if (mMsgRoot == nullptr)
        throw std::runtime_error("UIManager: the UI camera has no \"SysMsgsRoot\" strip");
    // Record problems found before the screens were up are shown now.
    progress::ProgressUi::SetCurrent(&ProgressUiHook::Instance());
    platform::AdvertService& adverts = platform::AdvertService::Instance();
    if (!adverts.IsShowing()) adverts.SetView(&AdvertWindowView::Instance());
}

void UIManager::OnDestroy() {
    // Only the hook set by OnCreate is taken out; if something else is current by now, it stays.
    if (&progress::ProgressUi::Current() == &ProgressUiHook::Instance())
        progress::ProgressUi::SetCurrent(nullptr);
    // The service keeps no view that needs this manager; a running advert keeps it and fails to
    // draw, which is all that can happen at the end of the process.
    platform::AdvertService& adverts = platform::AdvertService::Instance();
    if (!adverts.IsShowing()) adverts.SetView(nullptr);
    if (instance_ == this) instance_ = nullptr;
    mWndList.Clear();
    mToppingList.Clear();
}

void UIManager::Update() {
    if (platform::UIEventSystem::Instance().IgnoreAllInput()) return;
    if (!platform::Input::Instance().State().KeyDown(KEY_ESCAPE)) return;
    UIBehaviour* top = TopWindow();
    // Only the top window is asked: one that does not close on Esc does not pass the key to the
    // window below or to a topping.
    if (top != nullptr && top->CloseOnEscape()) top->OnEscape();
}

UIBehaviour* UIManager::CreateWindow(std::string_view wndName) {
    const std::string path = std::string(UI_PATH) + std::string(wndName);
    std::shared_ptr<const platform::ObjectTemplate> found =
        platform::Resources::Instance().LoadTemplate(path);
    if (!found) {
        platform::Log(platform::LogCategory::Ui, "No window template {} - the window is not opened", path);
        return nullptr;
    }
    platform::SceneObject& object = Scene().Instantiate(*found, mContentTrans);
    // Replaces whatever pose and scale the template's root was saved with, so windows start at the
    // content root's origin.
    object.GetTransform().SetLocalPose({0.0f, 0.0f, 0.0f}, platform::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    object.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    UIBehaviour* wnd = object.GetComponent<UIBehaviour>();
    // The object is already under the content root, so it is destroyed before the throw; otherwise
    // it would stay there with no window to close it by.
    if (wnd == nullptr) {
        Scene().DestroyImmediate(object);
        throw std::runtime_error("window template " + path + " has no window component on its root");
    }
    // A window is first seen when it is shown.
    if (object.ActiveSelf()) object.SetActive(false);
    wnd->Init();
    return wnd;
}

void UIManager::Push(core::MFList<UIBehaviour*>& targetList, UIBehaviour* targetWnd) {
    // Takes out earlier entries first so the window is listed once. With A, B, C on the stack,
    // pushing A leaves B, C, hides C, then adds and shows A: B, C, A. Pushing the window that is
    // already on top calls Hide on the one below again and Show on the window again.
    while (targetList.Remove(targetWnd)) {
    }
    if (targetList.size > 0) targetList[targetList.size - 1]->Hide();
    targetList.Add(targetWnd);
    targetWnd->Show();
}

void UIManager::ShowWindow(UIBehaviour* wnd) {
    if (wnd != nullptr) Push(mWndList, wnd);
}

void UIManager::ShowTopping(UIBehaviour* topping) {
    if (topping != nullptr) Push(mToppingList, topping);
}

UIBehaviour* UIManager::CreateAndShowWindow(std::string_view wndName) {
    UIBehaviour* wnd = CreateWindow(wndName);
    ShowWindow(wnd);
    return wnd;
}

UIBehaviour* UIManager::CreateAndShowTopping(std::string_view toppingName) {
    UIBehaviour* topping = CreateWindow(toppingName);
    ShowTopping(topping);
    return topping;
}

void UIManager::DestroyNow(UIBehaviour& wnd) {
    if (wnd.IsInitialised()) wnd.Hide();
    Scene().DestroyImmediate(wnd.Object());
}

void UIManager::DestroyWndOnTargetList(core::MFList<UIBehaviour*>& targetList, UIBehaviour* wnd) {
    // Searches from the top. For a pointer that is not in this list nothing is shown, hidden or
    // destroyed.
    for (int32_t i = targetList.size - 1; i >= 0; --i) {
        if (targetList[i] != wnd) continue;
        // Only closing the top uncovers another window: with A, B, C, closing C shows B, while
        // closing B leaves C as it is.
        if (i == targetList.size - 1 && i > 0) targetList[i - 1]->Show();
        targetList.RemoveAt(i);
        DestroyNow(*wnd);
        return;
    }
}

void UIManager::DestroyWindow(UIBehaviour* wnd) {
    DestroyWndOnTargetList(mWndList, wnd);
}

void UIManager::DestroyTopping(UIBehaviour* topping) {
    DestroyWndOnTargetList(mToppingList, topping);
}

void UIManager::DestroyOnTopWindow() {
    if (mWndList.size == 0) return;
    UIBehaviour* top = mWndList.Pop();
    DestroyNow(*top);
    if (mWndList.size > 0) mWndList[mWndList.size - 1]->Show();
}

// Uncovered windows are not shown in between. The size is read again on each pass, so a window
// pushed while another is being destroyed is closed as well.
void UIManager::ClearAllUIWindows() {
    while (mWndList.size > 0) DestroyNow(*mWndList.Pop());
}

void UIManager::Forget(UIBehaviour& wnd) {
    while (mWndList.Remove(&wnd)) {
    }
    while (mToppingList.Remove(&wnd)) {
    }
}

void UIManager::ShowConfirmationWnd(std::string_view confirmationStr, ConfirmActionHandler callback) {
    // With a null cancel handler, "No" just closes the dialog.
    ShowConfirmationWnd(confirmationStr, "Yes", "No", std::move(callback), nullptr);
}

void UIManager::ShowConfirmationWnd(std::string_view confirmationStr, std::string_view OKBtnText,
                                    std::string_view cancelBtnText, ConfirmActionHandler okCallback,
                                    ConfirmActionHandler cancelCallback) {
    auto* dialog = dynamic_cast<UIConfirmation*>(CreateWindow(UIConfirmation::WND_NAME));
    if (dialog == nullptr) return;
    // Texts and handlers go in before ShowWindow, because showing the dialog runs OnEnable, which
    // reads the texts.
    dialog->SetContent(confirmationStr, OKBtnText, cancelBtnText);
    dialog->SetHandlers(std::move(okCallback), std::move(cancelCallback));
    ShowWindow(dialog);
}

void UIManager::ShowWarning(std::string_view msg) {
    mMsgRoot->ShowMsg(msg, WARNING_COLOR);
}

void UIManager::ShowHighlightMsg(std::string_view msg) {
    mMsgRoot->ShowMsg(msg, HIGHLIGHT_COLOR);
}

void UIManager::ShowReceivedGoldsMsg(int32_t golds) {
    // Translated and filled in here, {0} becoming 50 for 50 golds, because the strip takes
    // finished text.
    ShowHighlightMsg(platform::Localization::Instance().Format("You have received {0} golds!", golds));
}

void UIManager::ShowReceivedGemsMsg(int32_t gems) {
    ShowHighlightMsg(platform::Localization::Instance().Format("You have received {0} gems!", gems));
}

}  // namespace screens
