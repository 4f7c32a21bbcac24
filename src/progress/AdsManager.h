#pragma once
// Wraps the rewarded-advert service for the game: initialises it at start-up from the advert
// settings, starts an advert for a placement while blocking all UI input, and pays the reward
// through StoreUtils when the service reports the advert watched to the end. One per process
// (Instance); it stays the service's listener until destroyed. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/AdvertConfig.h"
#include "platform/AdvertService.h"
#include "progress/UGCInfos.h"

namespace progress {

enum class VideoState : int32_t {
    PLAYING = 0,         // an advert is already showing; nothing new was started
    STAR_TO_PLAY = 1,    // the advert was started
    FAILED_TO_PLAY = 2,  // not initialised, or no advert ready
};

class AdsManager : public platform::AdvertListener {
public:
    static constexpr std::string_view GOLD_PLACEMENT_ID = "rewardedVideo";
    static constexpr std::string_view GEMS_PLACEMENT_ID = "BattleRes";
    static constexpr std::string_view NO_ADS_MSG = "No more available ads. Please try again later.";

    static AdsManager& Instance();
    explicit AdsManager(platform::AdvertService& service = platform::AdvertService::Instance(),
                        UGCInfos& record = UGCInfos::Instance());
    ~AdsManager() override;
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    // Listens to the service and initialises it from the settings file under the resources;
    // without that file adverts stay unavailable (logged).
    void Init();
    void Init(const platform::AdvertConfig& config);

    VideoState ShowRewardedAds(std::string_view placementId);
    void BlockInputEvents();
    void UnblockInputEvents();
    void ReleaseResources() { UnblockInputEvents(); }

    void OnAdvertReady(const std::string& placementId) override;
    void OnAdvertError(const std::string& message) override;
    void OnAdvertStart(const std::string& placementId) override;
    void OnAdvertFinish(const std::string& placementId, platform::AdvertResult result) override;

private:
    void ShowNoAdsDialog();

    platform::AdvertService& service_;
    UGCInfos& record_;
};

}  // namespace progress
