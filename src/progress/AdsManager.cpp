/*
 * Carries a rewarded advert from request to payout. ShowRewardedAds blocks the UI input before it
 * asks the service; a request that fails lifts the block at once, while a started advert leaves it
 * on for OnAdvertFinish to lift. The reward is paid in that finish callback, not by the call that
 * starts the advert. Init has to come first, since it registers this object as the service's
 * listener.
 */
#include "progress/AdsManager.h"

#include "platform/Log.h"
#include "progress/ProgressUi.h"
#include "progress/StoreUtils.h"

namespace progress {

AdsManager& AdsManager::Instance() {
    static AdsManager instance;
    return instance;
}

AdsManager::AdsManager(platform::AdvertService& service, UGCInfos& record)
    : service_(service), record_(record) {}

AdsManager::~AdsManager() {
    service_.RemoveListener(this);
}

void AdsManager::Init() {
    std::optional<platform::AdvertConfig> config = platform::AdvertConfig::LoadDefault();
    if (!config) {
        service_.AddListener(this);
        platform::Log(platform::LogCategory::Ui, "No advert settings ({}): adverts are unavailable",
                      platform::AdvertConfig::DEFAULT_RESOURCE_PATH);
        return;
    }
    Init(*config);
}

void AdsManager::Init(const platform::AdvertConfig& config) {
    service_.AddListener(this);
    // A service that is already initialised keeps its placements and game id; this object then
    // only joins as a listener.
    if (!service_.IsInitialized()) {
        service_.SetPlacements(config.placements);
        service_.Initialize(config.gameId, config.testMode);
    }
    platform::Log(platform::LogCategory::Ui, "Ads initialised - {}",
                  service_.IsInitialized() ? "ready" : "failed");
}

VideoState AdsManager::ShowRewardedAds(std::string_view placementId) {
    // Blocking comes before Show: should the finish callback arrive during Show, a block set
    // afterwards would have nothing left to lift it.
    BlockInputEvents();
    VideoState state = VideoState::FAILED_TO_PLAY;
    if (!service_.IsInitialized()) {
        state = VideoState::FAILED_TO_PLAY;
    } else if (service_.IsShowing()) {
        // The running advert's finish releases the input.
        state = VideoState::PLAYING;
    } else if (service_.IsReady(placementId)) {
        state = VideoState::STAR_TO_PLAY;
        service_.Show(placementId);
    }
    if (state == VideoState::FAILED_TO_PLAY) {
        ShowNoAdsDialog();
        UnblockInputEvents();
    }
    return state;
}

void AdsManager::BlockInputEvents() {
    ProgressUi::Current().SetIgnoreAllInput(true);
}

void AdsManager::UnblockInputEvents() {
    ProgressUi::Current().SetIgnoreAllInput(false);
}

void AdsManager::ShowNoAdsDialog() {
    ProgressUi::Current().ShowConfirmationWnd(NO_ADS_MSG, "", "", {}, {});
}

void AdsManager::OnAdvertReady(const std::string&) {}

void AdsManager::OnAdvertError(const std::string& message) {
    platform::Log(platform::LogCategory::Ui, "Ads error - {}", message);
}

void AdsManager::OnAdvertStart(const std::string&) {}

void AdsManager::OnAdvertFinish(const std::string& placementId, platform::AdvertResult result) {
    // Only Finished pays, and the placement id decides what. Skipped gives neither reward nor
    // dialog, but like the other results it still reaches the unblocking below.
    switch (result) {
        case platform::AdvertResult::Failed:
            ShowNoAdsDialog();
            break;
        case platform::AdvertResult::Finished:
            StoreUtils::OnAdsComplete(placementId, record_);
            break;
        case platform::AdvertResult::Skipped:
            break;
    }
    UnblockInputEvents();
}

}  // namespace progress
