#pragma once
// The launcher: the start-up scene's component that shows the start-up window, loads every data
// table, the art and the player's records in the launch's fixed order (steps 0 to 27, one per
// rendered frame, the bar advancing after each), saves both records, and then sends a new player
// into the first battle and a returning player to the main menu. Instance() is the live one
// while the start-up scene exists. A step that fails ends the launch where it is: the reason is
// shown on the start-up window and logged, nothing later runs (the records are not saved) and
// LaunchFailed() tells the frame loop to end the process with a failure. A dialog the launch
// showed is answered before the player goes on: the loading window on the way clears every
// window, and would take the dialog with it unread. Main thread only.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/MyCoroutine.h"
#include "core/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace screens {
class UIGameLoader;
}

namespace app {

class GameLoader final : public platform::Component {
public:
    static constexpr int32_t TOTAL_STEPS = 27;

    static GameLoader* Instance() { return instance; }

    bool IsFinishLaunching() const { return isFinishLaunching; }
    bool LaunchFailed() const { return !failure.empty(); }
    // "Launch failed at step 2 of 27: DB/TI: ..." once a step failed, else empty.
    const std::string& Failure() const { return failure; }
    // Set once GoToGame has sent the player on (the scene or the loading window is on its way).
    bool HandedOver() const { return handedOver; }
    // The launch is done, and a dialog it showed (a store or a record set aside) stands until
    // the player answers it; only then is the player sent on.
    bool WaitsOnADialog() const;
    // The start-up window while it exists (the loading window closes it on the way out).
    screens::UIGameLoader* LoaderWindow() const;
    int32_t CurStep() const { return curStep; }
    // Once the launch is done, play this replay instead of sending the player on (`game --replay`);
    // an unreadable file fails the launch with the reader's message.
    static void WatchReplayAtHandOver(std::filesystem::path file) { replayToWatch = std::move(file); }
    // Wall-clock milliseconds of each step's work, index = step (0 to 27).
    const std::array<double, TOTAL_STEPS + 1>& StepMilliseconds() const { return stepMs; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static GameLoader* instance;
    static inline std::filesystem::path replayToWatch;

    core::Routine LauchingGame();
    // Runs one step's work, timed; false (with the failure recorded and shown) when it threw.
    template <typename Work>
    bool RunStep(int32_t step, Work&& work);
    void SetProgress();
    void GoToGame();
    static void GoToWarSceneSelect();
    static void DirectToWar();

    // By id, not by pointer: the window may be destroyed under the launcher.
    platform::ObjectId uiGameLoader = 0;
    bool isFinishLaunching = false;
    bool handedOver = false;
    std::shared_ptr<core::MyCoroutine> launching;
    int32_t totalSteps = TOTAL_STEPS;
    int32_t curStep = 0;
    std::string failure;
    std::array<double, TOTAL_STEPS + 1> stepMs{};
};

}  // namespace app
