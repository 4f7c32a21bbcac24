#pragma once
// A formation's commander on the battlefield: it walks to the commander slot around the step
// target, fights by the troops' rules (always with its own scan, whatever its range), carries
// the formation's life and shows the commander's markers. Created and owned by its formation
// for the whole battle; once dead it is off the grid and ignores ticks, frames and bullets, and
// the formation dismisses itself at its next tick.
#include <cstdint>

#include "battle/WarUnit.h"
#include "data/WarBaseData.h"

namespace battle {

class Formation;
class ILiveBarCtrl;
class ITargetLineCtrl;
class IUnitBgCtrl;

class WarBase final : public WarUnit {
public:
    static constexpr float DEAD_EFFECT_LIVE = 2.0f;
    static constexpr float DEAD_EFFECT_SCALE = 6.0f;

    // Halves the live of an enemy commander while the tutorial battle has not been won; shuffles
    // the scan list completely (one battle draw per offset).
    WarBase(const PlayerInfos& playerInfos, const data::WarBaseData& warBaseData, int32_t levelIndex,
            Formation& bossFormation);

    // Clamps the start cell to the grid; two battle draws for the drawn position.
    void DrawAndSendIntoWar(core::WarPos startPos);
    void Update_PerTick(int32_t tick);
    void Update_PerFrame();
    // `showDeadEffect` for a death in battle; a dismissal passes false. Once only.
    void FleeOrBeKilled(bool showDeadEffect);

    Formation* BindingForm() const override { return bindingFormation; }
    bool IsWarBase() const override { return true; }
    // Live over live at full health, clamped to 0..1.
    float NormalizeLive() const;
    data::TroopType MTroopType() const { return baseData->MType; }

    const data::WarBaseData* baseData;
    int32_t levelIndex;
    int32_t baseLive;
    Formation* bindingFormation;
    int32_t LastFPUpdatedTick = 0;
    IUnitBgCtrl* bgCtrl = nullptr;
    IWarParticle* levelParticle = nullptr;
    platform::Vec3 levelParOffset{0.0f, 0.0f, 0.0f};
    ITargetLineCtrl* targetLineCtrl = nullptr;
    ILiveBarCtrl* liveBarCtrl = nullptr;

private:
    core::WarPos CurMoveTargetPos() const override;
    float UnitWorldPosZ() const override;
    platform::Quat RunFacing(core::WarPos targetPos, const platform::Vec3& targetWorldPos) const override;
    const data::TroopAttribute& FormationAttrAdd() const override;
    data::BulletType BulletKind() const override { return baseData->BType; }
    platform::Quat StandFacing() const override;
    bool IsHighlighted() const override;
    void OnLiveExhausted() override { FleeOrBeKilled(true); }

    bool IsLocalPlayers() const;
    void ShowDismissEffect();
};

}  // namespace battle
