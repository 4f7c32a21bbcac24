#pragma once
// One commander and his troops on the battlefield: the unit the player selects and commands and
// the AI drives. Owns its commander and its sub-formations (which own the troops) for the whole
// battle; plans the step target its units walk toward, keeps the aggregates the AI, the judge
// and the screens read, re-deals its troops when losses thin it out and disbands when its
// commander dies. Created and owned by FormationManager, updated by it per tick and per frame;
// commands come from the command items inside ticks. An ended formation stays a valid object
// (others may still name it) until the battle's data are cleared. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/PlayerInfos.h"
#include "core/MFList.h"
#include "core/grid/WarPos.h"
#include "core/grid/WarRect.h"
#include "data/FormationData.h"
#include "data/TroopAttribute.h"
#include "data/TroopData.h"
#include "platform/Math.h"

namespace battle {

class FormationManager;
class TickManager;
class Troop;
class WarBase;
class WarScene;

class Formation {
public:
    class SubFormation;

    // A reform is due once more than a quarter of the troops are lost.
    static constexpr int32_t REFORM_FACTOR = 4;
    // The longest planned step of the origin, in cells.
    static constexpr int32_t MAX_LEN_PER_AI_STEP = 3;

    // Deploys the commander and every troop around the origin `startPos` (the commander's
    // shuffle and position draws, then per troop its scan shuffle and position draws, in slot
    // order). Needs the current battlefield and the troop and commander tables.
    Formation(std::shared_ptr<const data::FormationData> data, core::WarPos startPos,
              int32_t curFormationIndex, int32_t curOrientation, int32_t forLevelIndex,
              int32_t troopLevelIndex, const PlayerInfos& playerInfos);
    ~Formation();
    Formation(const Formation&) = delete;
    Formation& operator=(const Formation&) = delete;

    // ---- commands (inside ticks; ignored once the commander is dead) ----
    // Move the centre to `pos` (clamped); drops an attack order.
    void MoveTo(core::WarPos pos);
    // Pursue and attack `enemy`; a null or ended enemy is ignored.
    void ATK(Formation* enemy);
    // Take shape 0..7 (others are ignored) and re-centre on the commander.
    void ChangeFormation(int32_t formationIndex);
    void ToggleHighlight(bool isControlled);

    void Update_PerTick(int32_t tick);
    void Update_PerFrame();
    void Dismiss();
    // Re-deals the surviving troops to the current shape's slots, front slots first.
    void Reform();

    // ---- step planning ----
    void TryToUpdateStepTargetPos(int32_t tick);
    // The origin the formation finally heads for: its target, or for a long-range formation
    // pursuing an enemy the spot from which the enemy lies on the edge of its shooting range.
    core::WarPos GetFinalTargetPos() const;

    // ---- properties ----
    const data::FormationData& Data() const { return *data; }
    bool IsPlayer() const { return playerInfos->IsPlayer; }
    WarBase* WB() const { return warBase.get(); }
    bool IsEnd() const { return isEnd; }
    int32_t CurFormationIndex() const { return curFormationIndex; }
    int32_t ForLevelIndex() const { return forLevelIndex; }
    bool IsControlled() const { return isControlled; }
    int32_t TotalUnitStrength() const { return data->TotalUnitStrength; }
    // The origin: the commander's cell less his local slot.
    core::WarPos CurPos() const;
    bool IsPurpusing() const;
    core::WarPos TargetPosForWB() const { return TargetPos + curWBLocalPos; }
    core::WarPos StepTargetPosForWB() const { return StepTargetPos + curWBLocalPos; }
    const data::TroopData& TroopKind() const { return *troopData; }

    // ---- state ----
    std::shared_ptr<const data::FormationData> data;
    // Empty once dismissed; the sub-formations themselves live as long as the formation.
    core::MFList<SubFormation*> subFormations;
    const PlayerInfos* playerInfos;
    std::unique_ptr<WarBase> warBase;
    core::WarPos curWBLocalPos;
    bool isEnd = false;
    int32_t curFormationIndex;
    int32_t curOrientation;
    platform::Quat CurRot;
    int32_t forLevelIndex;
    core::WarRect RealStrengthRect;
    core::WarRect ActiveFPosLocalRect;
    core::WarPos LocalAFPRCenterOffset;
    core::WarRect CurActiveFPosRect;
    int32_t reformStrength = -1;
    bool needReform = false;
    bool isControlled = false;
    float CurFPWeight = 0.0f;
    float FullFPWeight = 0.0f;
    float fpWeightFactor = 1.0f;
    data::TroopAttribute AttrAdd;
    bool IsLR = false;
    int32_t CurUnitStrength = 0;
    int32_t defaultTPG = 0;
    int32_t defaultCritical = 0;
    int32_t defaultATKRange = 0;
    core::WarPos expectedTargetPos;
    Formation* expectedTargetEnemy = nullptr;
    core::WarPos TargetPos;
    core::WarPos StepTargetPos;
    int32_t nextUpdateStepTargetPosTick = -1;
    WarScene* curWarScene;
    TickManager* tickManager;
    FormationManager* formationManager;

private:
    void UpdateSubAndWBOnTick(int32_t tick);
    // The cost of heading for `candidate` in the step planner; smaller is better.
    int32_t CalStepCost(core::WarPos candidate, core::WarPos finalTarget) const;

    const data::TroopData* troopData;
    std::vector<std::unique_ptr<SubFormation>> subFormationStorage;
    // Reform's working list, sized for the full formation at construction.
    core::MFList<Troop*> reformTroops;
};

}  // namespace battle
