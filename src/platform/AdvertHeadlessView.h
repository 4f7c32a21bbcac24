#pragma once
// The advert view of headless runs and tests: shows nothing and remembers what it was told,
// so a test can read the countdown it would have drawn. It can be told to refuse to open.
#include <optional>
#include <vector>

#include "platform/AdvertView.h"

namespace platform {

class AdvertHeadlessView : public AdvertView {
public:
    bool Open(const AdvertShowing& showing) override;
    void Update(float remainingSeconds, bool canSkip) override;
    void Close() override;

    void SetRefuseToOpen(bool refuse) { refuseToOpen_ = refuse; }
    bool IsOpen() const { return current_.has_value(); }
    const std::optional<AdvertShowing>& Current() const { return current_; }
    int OpenCount() const { return openCount_; }
    int CloseCount() const { return closeCount_; }
    float LastRemainingSeconds() const { return lastRemaining_; }
    bool LastCanSkip() const { return lastCanSkip_; }

private:
    std::optional<AdvertShowing> current_;
    bool refuseToOpen_ = false;
    int openCount_ = 0;
    int closeCount_ = 0;
    float lastRemaining_ = 0.0f;
    bool lastCanSkip_ = false;
};

}  // namespace platform
