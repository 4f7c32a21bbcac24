/*
 * Opens, updates and closes the advert window through the window manager. Only the object's id is
 * kept between calls, and Window looks it up afresh, so a window destroyed elsewhere is found
 * missing instead of being reached through a stale pointer.
 */
#include "screens/AdvertWindowView.h"

#include "platform/scene/SceneManager.h"
#include "screens/UIAdvert.h"
#include "screens/UIManager.h"

namespace screens {

AdvertWindowView& AdvertWindowView::Instance() {
    static AdvertWindowView view(platform::AdvertService::Instance());
    return view;
}

AdvertWindowView::AdvertWindowView(platform::AdvertService& service) : service_(service) {}

UIAdvert* AdvertWindowView::Window() const {
    UIManager* manager = UIManager::Instance();
    if (manager == nullptr || window_ == 0) return nullptr;
    platform::SceneObject* object = manager->Scene().Find(window_);
    return object != nullptr && !object->IsDestroyed() ? object->GetComponent<UIAdvert>() : nullptr;
}

bool AdvertWindowView::Open(const platform::AdvertShowing& showing) {
    Close();
    UIManager* manager = UIManager::Instance();
    if (manager == nullptr) return false;
    auto* wnd = dynamic_cast<UIAdvert*>(manager->CreateWindow(UIAdvert::WND_NAME));
    if (wnd == nullptr) return false;
    window_ = wnd->Object().Id();
    wnd->Begin(showing, service_);
    manager->ShowTopping(wnd);
    return true;
}

void AdvertWindowView::Update(float remainingSeconds, bool canSkip) {
    if (UIAdvert* wnd = Window()) wnd->SetCountdown(remainingSeconds, canSkip);
}

void AdvertWindowView::Close() {
    // Looked up before the id is cleared, because Window finds nothing once it is 0. A window
    // found here also means that the manager exists.
    UIAdvert* wnd = Window();
    window_ = 0;
    if (wnd != nullptr) UIManager::Instance()->DestroyTopping(wnd);
}

}  // namespace screens
