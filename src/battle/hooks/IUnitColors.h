#pragma once
// The colours the battle hands to its effects and units without owning them: the random tint of
// hit, knock-back and attack marks (drawn from the engine's ordinary generator, never from the
// battle table), the dimmed unit tint and the two target-line colours. Implemented by the
// colour registry of the presentation.
#include "platform/Math.h"

namespace battle {

class IUnitColors {
public:
    virtual ~IUnitColors() = default;
    virtual platform::Color GetRandomColor_UnitRandom() = 0;
    virtual platform::Color DarkUnitColor() const = 0;
    virtual platform::Color TargetLineMovementColor() const = 0;
    virtual platform::Color TargetLinePursueColor() const = 0;
};

}  // namespace battle
