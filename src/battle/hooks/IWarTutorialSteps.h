#pragma once
// The tutorial steps of the user record as the battle reads and completes them. Implemented over
// the user record by the layer that owns it (the battle never reaches a stored record itself);
// marking a step finished does not save, the war's end does.
#include "progress/TutorialStep.h"

namespace battle {

class IWarTutorialSteps {
public:
    virtual ~IWarTutorialSteps() = default;
    virtual bool IsTutorialFinished(progress::TutorialStep tutorialStep) const = 0;
    virtual void FinishTutorial(progress::TutorialStep tutorialStep) = 0;
};

}  // namespace battle
