#pragma once
// Recording stand-ins for what the command items reach outside the simulation: the battle
// screen's formation hint, the tutorial markers, the shape effect and the user record's tutorial
// steps (settable). RecordingCommandItemHooks installs them for its lifetime (the screen only
// when asked) and puts the silent defaults back when it goes.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/hooks/CommandItemHooks.h"

namespace testsupport {

class RecordingWarScreen final : public battle::IWarScreen {
public:
    void ShowFormTutorial() override { calls.push_back("show form tutorial"); }
    void HideFormTutorial() override { calls.push_back("hide form tutorial"); }
    void UpdateWarInfos() override {}
    void ShowFormPanel(battle::PlayerItem_Formation*) override { calls.push_back("show form panel"); }
    void HideFormPanel() override { calls.push_back("hide form panel"); }
    std::vector<std::string> calls;
};

class RecordingTutorialMarker final : public battle::ITutorialMarker {
public:
    void LockTarget(const battle::Formation* targetForm) override { lockingForm = targetForm; }
    void Destroy() override { ++destroyCount; }

    std::string templatePath;
    platform::Vec3 worldPos{};
    platform::Quat rotation{};
    const battle::Formation* lockingForm = nullptr;
    int32_t destroyCount = 0;
};

class RecordingTutorialMarkers final : public battle::ITutorialMarkers {
public:
    battle::ITutorialMarker* CreateTutorialMarker(std::string_view templatePath,
                                                  const platform::Vec3& worldPos,
                                                  const platform::Quat& rotation) override;
    // Every marker made, in order; they stay alive for the test's checks.
    std::vector<std::unique_ptr<RecordingTutorialMarker>> markers;
    // Markers made and not destroyed.
    int32_t LiveCount() const;
};

class RecordingFormParticles final : public battle::IFormParticles {
public:
    struct Call {
        int32_t formIndex;
        platform::Vec3 worldPos;
    };
    void ShowFormParticle(int32_t formIndex, const platform::Vec3& worldPos) override {
        calls.push_back({formIndex, worldPos});
    }
    std::vector<Call> calls;
};

class SettableTutorialSteps final : public battle::IWarTutorialSteps {
public:
    bool IsTutorialFinished(battle::WarTutorialStep step) const override { return finished.contains(step); }
    void FinishTutorial(battle::WarTutorialStep step) override { finished.insert(step); }
    // Every step finished: a battle after the tutorial.
    void FinishAll() {
        using Step = battle::WarTutorialStep;
        finished = {Step::WAR_CMD_FORMATION, Step::WAR_CMD_MOVEMENT, Step::WAR_TUTORIAL, Step::WAR_CMD_ATK};
    }
    std::set<battle::WarTutorialStep> finished;
};

class RecordingCommandItemHooks {
public:
    // Every tutorial step starts finished; the screen is installed only with `withScreen`.
    // Inline, so that the battle module these call is linked through the test that uses them.
    explicit RecordingCommandItemHooks(bool withScreen = true) {
        steps.FinishAll();
        if (withScreen) battle::CommandItemHooks::InstallScreen(&screen);
        battle::CommandItemHooks::InstallTutorialMarkers(&markers);
        battle::CommandItemHooks::InstallFormParticles(&formParticles);
        battle::CommandItemHooks::InstallTutorialSteps(&steps);
    }
    ~RecordingCommandItemHooks() {
        battle::CommandItemHooks::InstallScreen(nullptr);
        battle::CommandItemHooks::InstallTutorialMarkers(nullptr);
        battle::CommandItemHooks::InstallFormParticles(nullptr);
        battle::CommandItemHooks::InstallTutorialSteps(nullptr);
    }
    RecordingCommandItemHooks(const RecordingCommandItemHooks&) = delete;
    RecordingCommandItemHooks& operator=(const RecordingCommandItemHooks&) = delete;

    RecordingWarScreen screen;
    RecordingTutorialMarkers markers;
    RecordingFormParticles formParticles;
    SettableTutorialSteps steps;
};

}  // namespace testsupport
