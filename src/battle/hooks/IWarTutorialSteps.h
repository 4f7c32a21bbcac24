#pragma once
// The tutorial steps of the user record as the battle reads and completes them. Implemented over
// the user record by the layer that owns it (the battle never reaches a stored record itself);
// marking a step finished does not save, the war's end does.
#include <cstdint>

namespace battle {

// The steps the battle itself shows or completes. The values are the record's step indexes, so
// the record's side converts by value (progress::UserWarTutorialSteps checks they agree).
enum class WarTutorialStep : int32_t {
    WAR_CMD_FORMATION = 1,
    WAR_CMD_MOVEMENT = 2,
    WAR_TUTORIAL = 9,
    WAR_CMD_ATK = 10,
};

class IWarTutorialSteps {
public:
    virtual ~IWarTutorialSteps() = default;
    virtual bool IsTutorialFinished(WarTutorialStep tutorialStep) const = 0;
    virtual void FinishTutorial(WarTutorialStep tutorialStep) = 0;
};

}  // namespace battle
