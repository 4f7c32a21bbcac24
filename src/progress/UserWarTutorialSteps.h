#pragma once
// The user record's tutorial counters as the battle reads and completes them (a step is finished
// once its counter is not 0). Installed for a battle with CommandItemHooks::InstallTutorialSteps
// by whoever owns the user record, and removed before it goes; holds a reference only.
#include "battle/hooks/IWarTutorialSteps.h"
#include "progress/TutorialStep.h"
#include "progress/UserInfos.h"

namespace progress {

// The battle's steps carry the record's step indexes.
constexpr TutorialStep ToRecordStep(battle::WarTutorialStep step) {
    return static_cast<TutorialStep>(static_cast<int32_t>(step));
}
static_assert(ToRecordStep(battle::WarTutorialStep::WAR_CMD_FORMATION) == TutorialStep::WAR_CMD_FORMATION);
static_assert(ToRecordStep(battle::WarTutorialStep::WAR_CMD_MOVEMENT) == TutorialStep::WAR_CMD_MOVEMENT);
static_assert(ToRecordStep(battle::WarTutorialStep::WAR_TUTORIAL) == TutorialStep::WAR_TUTORIAL);
static_assert(ToRecordStep(battle::WarTutorialStep::WAR_CMD_ATK) == TutorialStep::WAR_CMD_ATK);

class UserWarTutorialSteps : public battle::IWarTutorialSteps {
public:
    explicit UserWarTutorialSteps(UserInfos& user = UserInfos::Instance()) : user(user) {}

    bool IsTutorialFinished(battle::WarTutorialStep tutorialStep) const override {
        return user.GetTutorialStatus(ToRecordStep(tutorialStep)) != 0;
    }
    void FinishTutorial(battle::WarTutorialStep tutorialStep) override {
        user.FinishTutorial(ToRecordStep(tutorialStep));
    }

private:
    UserInfos& user;
};

}  // namespace progress
