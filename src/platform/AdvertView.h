#pragma once
// What the advert service needs from whatever shows an advert: cover the screen, show the
// countdown and whether the skip button works, and go away. The service owns the timing; a view
// only draws and forwards a press of its skip button to AdvertService::RequestSkip.
// Implemented by the windowed view (on the UI toolkit) and by AdvertHeadlessView.
#include <string>

namespace platform {

struct AdvertShowing {
    std::string placementId;
    float durationSeconds = 0.0f;
    float skippableAfterSeconds = 0.0f;
    bool testMode = true;
};

class AdvertView {
public:
    virtual ~AdvertView() = default;
    // Covers the screen with the advert. False when the view cannot (the advert then fails).
    virtual bool Open(const AdvertShowing& showing) = 0;
    // Each frame while open: seconds left on the countdown, and whether skipping is allowed yet.
    virtual void Update(float remainingSeconds, bool canSkip) = 0;
    virtual void Close() = 0;
};

}  // namespace platform
