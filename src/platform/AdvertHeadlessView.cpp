/*
 * Records each call in plain fields and draws nothing; a refused Open changes none of them, and
 * Close keeps the last countdown values readable while clearing the current advert.
 */
#include "platform/AdvertHeadlessView.h"

namespace platform {

bool AdvertHeadlessView::Open(const AdvertShowing& showing) {
    if (refuseToOpen_) return false;
    ++openCount_;
    current_ = showing;
    lastRemaining_ = showing.durationSeconds;
    lastCanSkip_ = showing.skippableAfterSeconds <= 0.0f;
    return true;
}

void AdvertHeadlessView::Update(float remainingSeconds, bool canSkip) {
    lastRemaining_ = remainingSeconds;
    lastCanSkip_ = canSkip;
}

void AdvertHeadlessView::Close() {
    ++closeCount_;
    current_.reset();
}

}  // namespace platform
