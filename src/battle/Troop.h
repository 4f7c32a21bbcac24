#pragma once
// One soldier of a formation. Created and sent into the war by its sub-formation's deployment,
// re-bound to another sub-formation and slot by a reform, updated once per tick and once per
// frame by its sub-formation, and hit by bullets. Owned by the sub-formation that created it for
// the whole battle, dead or alive: a dead troop is off the grid and out of every troop array but
// may still be named by focuses and candidate lists, which test IsEnd() first.
#include <cstdint>

#include "battle/Formation.h"
#include "battle/WarUnit.h"
#include "data/TroopData.h"
#include "data/WarParticleType.h"

namespace battle {

class Troop final : public WarUnit {
public:
    static constexpr int32_t MIN_FLEE_EFFECT_GRIDS = 7;
    static constexpr int32_t MAX_FLEE_EFFECT_GRIDS = 15;
    static constexpr int32_t FLEE_EFFECT_TICKS_PER_GRIDS = 4;
    static constexpr float FLEE_EFFECT_SCALE = 1.2f;
    static constexpr float DEAD_EFFECT_DURATION = 15.0f;
    static constexpr float DEAD_EFFECT_SCALE = 1.2f;

    // A melee troop shuffles its scan list here (two battle draws).
    Troop(const PlayerInfos& playerInfos, const data::TroopData& troopData, int32_t levelIndex);

    // Two battle draws for the drawn position; the troop takes its cell on the grid.
    void SendIntoWar(core::WarPos startPos, const platform::Quat& startRot);
    void UpdateBindingSubAndFPosIndex(Formation::SubFormation* newSubFormation, int32_t fPosIndex);
    void Update_OnTick(int32_t tick);
    void Update_OnWarUpdate();
    // Killed when live is gone, otherwise flees (two battle draws for the flight). Once only.
    void FleeOrBeKilled();

    Formation* BindingForm() const override { return bindingFormation; }
    bool IsWarBase() const override { return false; }
    data::TroopType MTroopType() const { return data->MType; }

    const data::TroopData* data;
    Formation::SubFormation* bindingSubFormation = nullptr;
    int32_t bindingFPosIndex = 0;
    data::WarParticleType atkParticleType;

private:
    core::WarPos CurMoveTargetPos() const override;
    float UnitWorldPosZ() const override;
    platform::Quat RunFacing(core::WarPos targetPos, const platform::Vec3& targetWorldPos) const override;
    bool UsesCandidateFocus() const override { return dynamicAttr.AttackRange > 2; }
    void FocusBeyondMelee(int32_t maxDist) override;
    const data::TroopAttribute& FormationAttrAdd() const override { return bindingFormation->AttrAdd; }
    data::BulletType BulletKind() const override { return data->BType; }
    void OnAttackShown(const platform::Vec3& targetWorldPos) override;
    platform::Quat StandFacing() const override { return bindingFormation->CurRot; }
    bool IsHighlighted() const override { return bindingFormation->isControlled; }
    void OnLiveExhausted() override { FleeOrBeKilled(); }

    void ShowKilledEffect();
    void ShowFleeEffect();

    // Kept after death so that BindingForm stays answerable for anyone still holding the troop.
    Formation* bindingFormation = nullptr;
};

}  // namespace battle
