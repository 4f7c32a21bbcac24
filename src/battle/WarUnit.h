#pragma once
// The rules a troop and a commander share on the battlefield: one-cell steps toward a target
// cell with their settling and abandoning, the melee focus scan, the attack timer, the hit,
// dodge, critical and block rolls, knock-back and the hit and knock effects. Troop and WarBase
// add what differs (where they walk to, how they focus, how they leave the battle). A unit is
// owned by its formation and outlives its death until the battle's data are cleared, so
// pointers held by the grid, focuses and candidate lists never dangle; every reader tests
// IsEnd() before anything else. Main thread only; per-tick work only inside ticks.
#include <cstdint>
#include <optional>

#include "battle/IAttackableItem.h"
#include "battle/MoveController.h"
#include "battle/PlayerInfos.h"
#include "core/MFList.h"
#include "core/grid/WarPos.h"
#include "data/BulletType.h"
#include "data/TroopAttribute.h"
#include "data/TroopType.h"
#include "platform/Math.h"

namespace battle {

class BulletsManager;
class IUnitAnimCtrl;
class IWarParticle;
class TickManager;
class WarScene;

class WarUnit : public IAttackableItem {
public:
    bool IsEnd() const override { return isDead; }
    bool IsPlayer() const override { return playerInfos->IsPlayer; }
    core::WarPos CurWarPos() const override { return CurPos; }
    bool IsStanding() const override { return !isMoving; }
    // Rolls hit, dodge, critical and block in that order: a miss draws once, a dodge twice,
    // a hit four times. A dead unit ignores the bullet and draws nothing.
    void BeAttacked(Bullet& bullet) override;

    int32_t TicksPerGrid() const { return dynamicAttr.TicksPerGrid; }
    int32_t AttackRange() const { return dynamicAttr.AttackRange; }
    bool IsDead() const { return isDead; }
    int32_t PlayerId() const { return playerInfos->PlayerId; }
    // Where the unit is drawn now; the zero vector before it entered the battle or after it left.
    platform::Vec3 DrawnPos() const { return moveCtrl ? moveCtrl->CurPos() : platform::Vec3(0.0f); }

    const PlayerInfos* playerInfos;
    core::WarPos CurPos;
    core::WarPos stepPos;
    int32_t nextUpdateStepTick = -1;
    int32_t nextAdjustPosTick = -1;
    int32_t nextAttackTick = 0;
    IAttackableItem* curFocusAttackableItem = nullptr;
    core::MFList<core::WarPos> atkPosCheckList;
    int32_t checkingATKPosIndex = 0;
    bool isBeingKnocked = false;
    std::optional<MoveController> moveCtrl;
    IUnitAnimCtrl* unitTexAnimCtrl = nullptr;
    IWarParticle* beKnockedParticle = nullptr;
    int32_t lastShowBehurtEffectTick = -1;
    bool isDead = false;
    bool isMoving = false;
    data::TroopAttribute dynamicAttr;
    int32_t atkPerHit = 0;
    WarScene* curWarScene;
    BulletsManager* bulletsManager;
    TickManager* tickManager;

protected:
    // Takes the level's attributes; the grid, bullets and ticks are the current battle's.
    WarUnit(const PlayerInfos& playerInfos, const data::TroopAttribute& levelAttr);

    // Every offset within the attack range, rows outer and columns inner, both ascending.
    void BuildAtkPosCheckList();

    // The shared per-tick order: settle, step, focus, attack, then drop a finished knock effect.
    void UpdateUnitOnTick(int32_t tick);

    void TryToAdjustPos(int32_t tick);
    void TryToMoveToNextStep(int32_t tick);
    void TryToUpdateCurFocusAttackableItem();
    // The melee scan: at most MAX_CHECK_ATK_ITEMS_COUNT_PER_TIME offsets, resumed where it stopped.
    void ScanForFocus(int32_t maxDist);
    void TryToAttack(int32_t tick);
    void Attack(int32_t tick, core::WarPos attackTargetPos);
    void MoveToPos(core::WarPos targetPos, int32_t useTick);
    void StopMove(int32_t ticks);
    // Moves the grid occupancy to stepPos.
    void UpdatePos();
    void BeHurted(int32_t damage, bool isKnocked, core::WarPos knockDir);
    void BeKnocked(core::WarPos knockedDir);
    void ShowBeHurtedEffect();
    void ShowBeKnockedEffect();
    // Stops and forgets a knock effect that is showing.
    void StopBeKnockedEffect();
    // Places the unit and its grid occupancy; the unit's own entry hooks come after.
    void PlaceOnGrid(core::WarPos startPos, float worldZ);
    // The tint of the drawn unit this frame.
    platform::Color CurUnitTint() const;

    // Whether stepping into `checkPos` on the way to `curTargetPos` is allowed by its blocked code.
    bool DetectPosIsCanMarch(int32_t checkRes, core::WarPos checkPos, core::WarPos curTargetPos) const;
    bool IsStepAcceptable(core::WarPos checkPos, core::WarPos curTargetPos) const;

    // --- What a troop and a commander do differently ---
    // The cell the unit walks toward now, clamped to the grid.
    virtual core::WarPos CurMoveTargetPos() const = 0;
    // Depth of the drawn unit.
    virtual float UnitWorldPosZ() const = 0;
    // The facing of a step that starts now toward `targetPos`, drawn at `targetWorldPos`.
    virtual platform::Quat RunFacing(core::WarPos targetPos, const platform::Vec3& targetWorldPos) const = 0;
    // A long-range troop takes its focus from its sub-formation; everyone else scans.
    virtual void FocusBeyondMelee(int32_t maxDist);
    virtual bool UsesCandidateFocus() const { return false; }
    // The formation's shape bonus, read at the moment of use.
    virtual const data::TroopAttribute& FormationAttrAdd() const = 0;
    virtual data::BulletType BulletKind() const = 0;
    // After the bullet, the sound and the animation of an attack.
    virtual void OnAttackShown(const platform::Vec3& /*targetWorldPos*/) {}
    // The facing a standing unit takes: its formation's.
    virtual platform::Quat StandFacing() const = 0;
    virtual bool IsHighlighted() const = 0;
    // Live has fallen to 0 or below.
    virtual void OnLiveExhausted() = 0;
};

}  // namespace battle
