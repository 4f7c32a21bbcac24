/*
 * Runs each placement through loading, ready and shown, and back to loading once its advert ends.
 * Update drives both the load timers and the single running advert, whose existence is marked by
 * showing_. Show starts an advert, and it ends through Finish, called from Update or RequestSkip,
 * unless the view refuses to open, which Show settles itself. Every event reaches listeners
 * through Notify, synchronously, so state is settled before a callback that may call back in.
 */
#include "platform/AdvertService.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "platform/Log.h"

namespace platform {

AdvertService& AdvertService::Instance() {
    static AdvertService instance;
    return instance;
}

void AdvertService::SetView(AdvertView* view) {
    // Swapping views mid-advert would send Close to a view that was never opened.
    if (showing_) throw std::logic_error("AdvertService::SetView while an advert is showing");
    view_ = view;
}

void AdvertService::SetPlacements(std::vector<AdvertPlacementConfig> placements) {
    configured_ = std::move(placements);
}

void AdvertService::AddListener(AdvertListener* listener) {
    if (listener != nullptr && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void AdvertService::RemoveListener(AdvertListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// Walks a copy so callbacks may change the list; a listener removed meanwhile is not called.
template <typename Call>
void AdvertService::Notify(Call call) {
    // A listener added during the round is not in the snapshot, so it first hears the next event.
    std::vector<AdvertListener*> snapshot = listeners_;
    for (AdvertListener* listener : snapshot)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) call(*listener);
}

void AdvertService::Initialize(std::string_view gameId, bool testMode) {
    if (initialized_) return;
    if (gameId.empty()) {
        // initialized_ stays false here, so a later call with an identifier can still succeed.
        Notify([](AdvertListener& l) {
            l.OnAdvertError("advert service: no game identifier to initialise with");
        });
        return;
    }
    gameId_ = std::string(gameId);
    testMode_ = testMode;
    initialized_ = true;
    // Every placement is stored before any starts loading: StartLoading may call listeners, which
    // can query or show other placements, and a push_back at that point could invalidate the
    // reference it holds.
    placements_.clear();
    for (const auto& config : configured_)
        placements_.push_back(Placement{config, PlacementState::Unavailable, 0});
    Log(LogCategory::Ui, "Advert service initialised - {} ({} placements{})", gameId_, placements_.size(),
        testMode_ ? ", test mode" : "");
    for (auto& placement : placements_) StartLoading(placement);
}

// Begins a load, or parks the placement as Unavailable when it has no fill; Update skips that
// state, so it never becomes ready. With a load time of zero or less the placement is ready before
// this returns, and OnAdvertReady fires from inside the call, not from a later Update.
void AdvertService::StartLoading(Placement& placement) {
    if (!placement.config.available) {
        placement.state = PlacementState::Unavailable;
        return;
    }
    placement.state = PlacementState::Loading;
    placement.loadLeft = placement.config.loadSeconds;
    if (placement.loadLeft <= 0.0f) {
        placement.state = PlacementState::Ready;
        std::string id = placement.config.id;
        Notify([&](AdvertListener& l) { l.OnAdvertReady(id); });
    }
}

AdvertService::Placement* AdvertService::FindPlacement(std::string_view placementId) {
    for (auto& placement : placements_)
        if (placement.config.id == placementId) return &placement;
    return nullptr;
}

const AdvertService::Placement* AdvertService::FindPlacement(std::string_view placementId) const {
    for (const auto& placement : placements_)
        if (placement.config.id == placementId) return &placement;
    return nullptr;
}

bool AdvertService::IsReady(std::string_view placementId) const {
    const Placement* placement = FindPlacement(placementId);
    return initialized_ && placement != nullptr && placement->state == PlacementState::Ready;
}

bool AdvertService::Show(std::string_view placementId) {
    std::string refusal;
    // The lookup may give null; the chain below tests for that before reading the state, and its
    // order decides which single reason is reported.
    Placement* placement = FindPlacement(placementId);
    if (!initialized_)
        refusal = "the service is not initialised";
    else if (showing_)
        refusal = fmt::format("advert {} is still showing", showing_->placementId);
    else if (placement == nullptr)
        refusal = "no such placement";
    else if (placement->state != PlacementState::Ready)
        refusal = "no advert is ready";
    if (!refusal.empty()) {
        std::string message = fmt::format("advert {}: {}", placementId, refusal);
        Notify([&](AdvertListener& l) { l.OnAdvertError(message); });
        return false;
    }

    // Both the placement state and showing_ are set before the view or a listener runs, so a
    // nested Show is refused.
    placement->state = PlacementState::Shown;
    showing_ = Showing{placement->config.id, placement->config, 0.0f};
    std::string id = placement->config.id;
    AdvertShowing request{id, placement->config.durationSeconds, placement->config.skippableAfterSeconds,
                          testMode_};
    // A view that refuses still yields true, because the request was accepted and its outcome
    // arrives through OnAdvertFinish as Failed. OnAdvertStart is not sent, and Close is not called
    // on a view that never opened.
    if (!View().Open(request)) {
        std::string message = fmt::format("advert {}: the advert view could not open", id);
        Notify([&](AdvertListener& l) { l.OnAdvertError(message); });
        showing_.reset();
        Notify([&](AdvertListener& l) { l.OnAdvertFinish(id, AdvertResult::Failed); });
        if (Placement* again = FindPlacement(id)) StartLoading(*again);
        return true;
    }
    Notify([&](AdvertListener& l) { l.OnAdvertStart(id); });
    return true;
}

bool AdvertService::RequestSkip() {
    // The limit is inclusive: with a skip time of 3 seconds, 2.9 elapsed is refused and 3.0 is
    // accepted.
    if (!showing_ || showing_->elapsed < showing_->config.skippableAfterSeconds) return false;
    Finish(AdvertResult::Skipped);
    return true;
}

// Requires showing_ to be set; both callers check it first. The identifier is copied out because
// resetting showing_ destroys the original. During the callbacks the finished placement is still
// Shown, so a listener can start a different placement at once but not this one.
void AdvertService::Finish(AdvertResult result) {
    // The advert is over before anyone hears of it, so a listener may show the next one.
    // The placement loads its next advert only afterwards, as a real service would.
    std::string id = showing_->placementId;
    showing_.reset();
    View().Close();
    if (result == AdvertResult::Failed) {
        std::string message = fmt::format("advert {}: failed while playing", id);
        Notify([&](AdvertListener& l) { l.OnAdvertError(message); });
    }
    Notify([&](AdvertListener& l) { l.OnAdvertFinish(id, result); });
    if (Placement* placement = FindPlacement(id)) StartLoading(*placement);
}

void AdvertService::Update(float seconds) {
    if (!initialized_) return;
    for (auto& placement : placements_) {
        if (placement.state != PlacementState::Loading) continue;
        // A load of 1.0 second with frames of 0.25 becomes ready on the fourth Update.
        placement.loadLeft -= seconds;
        if (placement.loadLeft <= 0.0f) {
            placement.state = PlacementState::Ready;
            std::string id = placement.config.id;
            Notify([&](AdvertListener& l) { l.OnAdvertReady(id); });
        }
    }
    if (!showing_) return;
    showing_->elapsed += seconds;
    // This refers into showing_, which Finish resets, so it must not be read after either Finish
    // call.
    const auto& config = showing_->config;
    // Failure is tested before completion, so an advert whose fail time equals its duration ends
    // as Failed. A negative fail time disables the test.
    if (config.failAfterSeconds >= 0.0f && showing_->elapsed >= config.failAfterSeconds) {
        Finish(AdvertResult::Failed);
    } else if (showing_->elapsed >= config.durationSeconds) {
        Finish(AdvertResult::Finished);
    } else {
        // With a duration of 5, a skip time of 3 and 3.5 seconds elapsed, the view gets 1.5 and
        // true.
        View().Update(config.durationSeconds - showing_->elapsed,
                      showing_->elapsed >= config.skippableAfterSeconds);
    }
}

}  // namespace platform
