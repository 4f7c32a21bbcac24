#pragma once
// The windowed advert view: shows one advert service's adverts as the "UIAdvert" topping of the
// window manager, its skip button asking that service. The game's view (Instance(), for
// AdvertService::Instance()) is installed by the window manager when it is created and taken
// off again when it goes; a test may make one for a service of its own and install it there.
// Without a window manager an advert cannot open (and the service fails it). Main thread only.
#include "platform/AdvertService.h"
#include "platform/AdvertView.h"
#include "platform/scene/SceneObject.h"

namespace screens {

class UIAdvert;

class AdvertWindowView : public platform::AdvertView {
public:
    static AdvertWindowView& Instance();
    explicit AdvertWindowView(platform::AdvertService& service);
    AdvertWindowView(const AdvertWindowView&) = delete;
    AdvertWindowView& operator=(const AdvertWindowView&) = delete;

    bool Open(const platform::AdvertShowing& showing) override;
    void Update(float remainingSeconds, bool canSkip) override;
    void Close() override;

    // The advert window while one is open.
    UIAdvert* Window() const;

private:
    platform::AdvertService& service_;
    platform::ObjectId window_ = 0;
};

}  // namespace screens
