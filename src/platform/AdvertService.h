#pragma once
// The local rewarded-advert service: the operations a rewarded-video advertising service
// offers (initialise with a game identifier, readiness per placement, show, and the ready,
// error, started and finished callbacks), answered on this machine from AdvertConfig. One
// advert shows at a time, on an AdvertView; the service runs its countdown from Update, with
// unscaled frame time, and calls its listeners back on the game thread, never from inside
// AddListener or RemoveListener. A listener may add or remove listeners, or show the next
// advert, from inside a callback.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AdvertConfig.h"
#include "platform/AdvertHeadlessView.h"
#include "platform/AdvertView.h"

namespace platform {

enum class AdvertResult { Failed, Skipped, Finished };

class AdvertListener {
public:
    virtual ~AdvertListener() = default;
    virtual void OnAdvertReady(const std::string& placementId) = 0;
    virtual void OnAdvertError(const std::string& message) = 0;
    virtual void OnAdvertStart(const std::string& placementId) = 0;
    virtual void OnAdvertFinish(const std::string& placementId, AdvertResult result) = 0;
};

class AdvertService {
public:
    static AdvertService& Instance();
    AdvertService() = default;
    AdvertService(const AdvertService&) = delete;
    AdvertService& operator=(const AdvertService&) = delete;

    // The view adverts show on; null means the built-in headless view. Not while an advert shows.
    void SetView(AdvertView* view);
    // Placements the service knows. Set before Initialize; later changes apply at the next one.
    void SetPlacements(std::vector<AdvertPlacementConfig> placements);

    void AddListener(AdvertListener* listener);
    void RemoveListener(AdvertListener* listener);

    bool IsInitialized() const { return initialized_; }
    // Starts loading every available placement. An empty identifier is reported as an error
    // and leaves the service uninitialised; a second call is ignored.
    void Initialize(std::string_view gameId, bool testMode);
    const std::string& GameId() const { return gameId_; }
    bool TestMode() const { return testMode_; }

    bool IsShowing() const { return showing_.has_value(); }
    bool IsReady(std::string_view placementId) const;
    // Shows the placement's advert and calls OnAdvertStart. False, with OnAdvertError and no
    // finish callback, when uninitialised, already showing or the placement is not ready.
    // When the view cannot open, the advert finishes at once as Failed.
    bool Show(std::string_view placementId);
    // The skip button: ends the advert as Skipped once the skip time has passed; false before.
    bool RequestSkip();
    // Once per frame with unscaled time: loads placements, runs the countdown.
    void Update(float seconds);

private:
    enum class PlacementState { Unavailable, Loading, Ready, Shown };
    struct Placement {
        AdvertPlacementConfig config;
        PlacementState state = PlacementState::Unavailable;
        float loadLeft = 0.0f;
    };
    struct Showing {
        std::string placementId;
        AdvertPlacementConfig config;
        float elapsed = 0.0f;
    };

    Placement* FindPlacement(std::string_view placementId);
    const Placement* FindPlacement(std::string_view placementId) const;
    AdvertView& View() { return view_ != nullptr ? *view_ : headlessView_; }
    void StartLoading(Placement& placement);
    void Finish(AdvertResult result);

    template <typename Call>
    void Notify(Call call);

    std::vector<AdvertPlacementConfig> configured_;
    std::vector<Placement> placements_;
    std::vector<AdvertListener*> listeners_;
    std::optional<Showing> showing_;
    AdvertView* view_ = nullptr;
    AdvertHeadlessView headlessView_;
    std::string gameId_;
    bool testMode_ = true;
    bool initialized_ = false;
};

}  // namespace platform
