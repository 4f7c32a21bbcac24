#pragma once
// The user record's tutorial counters as the battle reads and completes them (a step is finished
// once its counter is not 0). Installed for a battle with CommandItemHooks::InstallTutorialSteps
// by whoever owns the user record, and removed before it goes; holds a reference only.
#include "battle/hooks/IWarTutorialSteps.h"
#include "progress/UserInfos.h"

namespace ai {

class UserWarTutorialSteps : public battle::IWarTutorialSteps {
public:
    explicit UserWarTutorialSteps(progress::UserInfos& user = progress::UserInfos::Instance()) : user(user) {}

    bool IsTutorialFinished(progress::TutorialStep tutorialStep) const override {
        return user.GetTutorialStatus(tutorialStep) != 0;
    }
    void FinishTutorial(progress::TutorialStep tutorialStep) override { user.FinishTutorial(tutorialStep); }

private:
    progress::UserInfos& user;
};

}  // namespace ai
