/*
 * Runs a unit's turn on each tick and its reaction to hits. UpdateUnitOnTick settles a pending
 * step into the grid, plans the next one, refreshes the focus and fires at it; BeAttacked resolves
 * a bullet and may start a knock-back, which uses the same stepPos and clocks as an ordinary step.
 * CurPos is the cell the unit holds for the rules, stepPos the one it is heading for, and moveCtrl
 * only where it is drawn. The scene must be Current before a unit is constructed, and PlaceOnGrid
 * must come before any move.
 */
#include "battle/WarUnit.h"

#include <algorithm>
#include <cstdlib>

#include "battle/Bullet.h"
#include "battle/BulletsManager.h"
#include "battle/Formation.h"
#include "battle/TickManager.h"
#include "battle/WarScene.h"
#include "battle/WarUnitContext.h"
#include "battle/WarUtils.h"
#include "battle/hooks/BattleHooks.h"
#include "core/MyRandom.h"
#include "platform/EngineRandom.h"
#include "platform/Profile.h"

namespace battle {

using core::WarPos;

namespace {

const platform::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// Keeps only the direction on each axis: (3, -7) becomes (1, -1).
WarPos ClampStep(WarPos dir) {
    return {std::clamp(dir.Row, -1, 1), std::clamp(dir.Col, -1, 1)};
}

// Uses the engine's generator, not core::MyRandom, so showing an effect does not shift the battle
// sequence that the digest records.
float EffectJitter() {
    return platform::EngineRandom::General().Range(-0.5f, 0.5f);
}

}  // namespace

// `infos` is kept by address and must outlive the unit. Attack acts as a rate per tick: 3 with an
// interval of 10 gives 30 per hit. That product is taken once, so changing either attribute later
// does not alter atkPerHit.
WarUnit::WarUnit(const PlayerInfos& infos, const data::TroopAttribute& levelAttr)
    : playerInfos(&infos),
      dynamicAttr(levelAttr),
      atkPerHit(levelAttr.Attack * levelAttr.AttackInterval),
      curWarScene(WarScene::Current()),
      bulletsManager(&BulletsManager::Instance()),
      tickManager(&TickManager::Instance()) {}

// The offsets form a full square that includes the unit's own cell: range 2 gives 25. The list
// does not follow a later change of AttackRange by itself.
void WarUnit::BuildAtkPosCheckList() {
    int32_t range = dynamicAttr.AttackRange;
    atkPosCheckList.Allocate((2 * range + 1) * (2 * range + 1));
    for (int32_t r = -range; r <= range; ++r)
        for (int32_t c = -range; c <= range; ++c) atkPosCheckList.Add(WarPos(r, c));
    checkingATKPosIndex = 0;
}

// The zero-tick move puts the drawn unit at its start at once. The world position takes two battle
// draws, so the order in which units are placed affects the sequence.
void WarUnit::PlaceOnGrid(WarPos startPos, float worldZ) {
    CurPos = stepPos = startPos;
    moveCtrl.emplace(*tickManager);
    moveCtrl->Move(0, curWarScene->ConvertScenePosToWorldPosForTroopOrCMD(startPos, worldZ));
}

// Settling comes first so that planning, focus and attack all work from the new CurPos. The knock
// effect is tested last because settling or stopping clears its flag earlier in the same tick.
void WarUnit::UpdateUnitOnTick(int32_t tick) {
    TryToAdjustPos(tick);
    TryToMoveToNextStep(tick);
    TryToUpdateCurFocusAttackableItem();
    TryToAttack(tick);
    if (beKnockedParticle && !isBeingKnocked) StopBeKnockedEffect();
}

// A standing friend may be passed through but not joined on the target cell, where the unit would
// have to stay.
bool WarUnit::DetectPosIsCanMarch(int32_t checkRes, WarPos checkPos, WarPos curTargetPos) const {
    return checkRes == WarUtils::BLOCKED_MARK_CODE_BY_MOVING_FRIEND ||
           checkRes == WarUtils::BLOCKED_MARK_CODE_NOTHING ||
           (checkRes == WarUtils::BLOCKED_MARK_CODE_BY_STANDING_FRIEND && checkPos != curTargetPos);
}

bool WarUnit::IsStepAcceptable(WarPos checkPos, WarPos curTargetPos) const {
    if (!curWarScene->CheckIfScenePosIsValid(checkPos.Row, checkPos.Col)) return false;
    int32_t code = curWarScene->CheckIfPosIsBlocked(checkPos.Row, checkPos.Col, IsPlayer(), BindingForm());
    return DetectPosIsCanMarch(code, checkPos, curTargetPos);
}

void WarUnit::TryToMoveToNextStep(int32_t tick) {
    PROFILE_SCOPE("Unit.StepPlanning");
    // The test is for equality, so a clock set to a tick that has already gone by would leave the
    // unit without further steps.
    if (tick != nextUpdateStepTick) return;
    WarPos target = CurMoveTargetPos();
    bool atTarget = CurPos == target;
    if (atTarget && curWarScene->CheckIfItemCanStandInPos(CurPos.Row, CurPos.Col, this)) {
        StopMove(TicksPerGrid());
        return;
    }
    int32_t useTick = TicksPerGrid();
    int32_t halfTick = WarUtils::CalHalfTick(useTick);
    std::optional<WarPos> chosen;
    if (atTarget) {
        // Someone of our side already stands on our cell: step aside to any free neighbour.
        int32_t key = WarUtils::GetRandomOrientationkey();
        for (WarPos offset : WarUtils::MovementCheckPointListDict[key]) {
            WarPos checkPos = CurPos + offset;
            if (!curWarScene->CheckIfScenePosIsValid(checkPos.Row, checkPos.Col)) continue;
            // Stepping aside takes only a cell with no blocking code; unlike a march, it does not
            // pass through friends.
            if (curWarScene->CheckIfPosIsBlocked(checkPos.Row, checkPos.Col, IsPlayer(), BindingForm()) ==
                WarUtils::BLOCKED_MARK_CODE_NOTHING) {
                chosen = checkPos;
                break;
            }
        }
    } else {
        // The key selects a list of neighbour offsets for the direction to the target; the first
        // acceptable one wins, so the list's order is the preference.
        int32_t key = WarUtils::GetOrientationKey(CurPos, target);
        for (WarPos offset : WarUtils::MovementCheckPointListDict[key]) {
            WarPos checkPos = CurPos + offset;
            if (IsStepAcceptable(checkPos, target)) {
                chosen = checkPos;
                break;
            }
        }
    }
    // Every candidate was refused, so the unit stands and plans again one tick later.
    if (!chosen) {
        StopMove(1);
        return;
    }
    stepPos = *chosen;
    nextUpdateStepTick = tick + useTick;
    nextAdjustPosTick = tick + halfTick;
    MoveToPos(*chosen, useTick);
}

void WarUnit::TryToAdjustPos(int32_t tick) {
    // A knocked unit takes its landing cell without the blocked test. Knocked at tick 10, it
    // settles at 11 and can plan its next step from there in the same tick.
    if (isBeingKnocked) {
        if (tick == nextAdjustPosTick) {
            UpdatePos();
            nextAdjustPosTick = -1;
            isBeingKnocked = false;
        }
        return;
    }
    if (nextAdjustPosTick == -1) return;
    // Planning does not reserve the cell, so it is tested again here. A refused step is dropped
    // while the unit is still listed in its old cell, leaving no occupancy to undo.
    if (!IsStepAcceptable(stepPos, CurMoveTargetPos())) {
        StopMove(1);
        return;
    }
    if (nextAdjustPosTick >= tick) {
        UpdatePos();
        nextAdjustPosTick = -1;
    }
}

// The scene needs the old cell to move the unit between lists, so CurPos changes only afterwards.
void WarUnit::UpdatePos() {
    curWarScene->MoveAttackableItemStep(this, CurPos.Row, CurPos.Col, stepPos.Row, stepPos.Col);
    CurPos = stepPos;
}

// Changes the drawing and the moving flag only; the grid follows in UpdatePos. Each call takes two
// battle draws for the world position, so it must not depend on what is shown.
void WarUnit::MoveToPos(WarPos targetPos, int32_t useTick) {
    isMoving = true;
    platform::Vec3 targetWorldPos =
        curWarScene->ConvertScenePosToWorldPosForTroopOrCMD(targetPos, UnitWorldPosZ());
    moveCtrl->Move(useTick, targetWorldPos);
    if (unitTexAnimCtrl) unitTexAnimCtrl->Run(RunFacing(targetPos, targetWorldPos));
}

// Cancels a pending step or knock-back by pointing stepPos back at CurPos, then delays planning by
// `ticks` from the current tick.
void WarUnit::StopMove(int32_t ticks) {
    stepPos = CurPos;
    nextAdjustPosTick = -1;
    if (moveCtrl) moveCtrl->Stop();
    if (unitTexAnimCtrl) unitTexAnimCtrl->Stand(StandFacing());
    isMoving = false;
    isBeingKnocked = false;
    nextUpdateStepTick = tickManager->CurTick() + ticks;
}

// An ended or out-of-range focus is dropped and the whole range is open again. A kept one narrows
// the search to nearer cells: with range 5 and a focus at 3, only an enemy at 2 or less replaces
// it.
void WarUnit::TryToUpdateCurFocusAttackableItem() {
    int32_t range = dynamicAttr.AttackRange;
    int32_t maxDist = range;
    if (curFocusAttackableItem) {
        if (curFocusAttackableItem->IsEnd()) {
            curFocusAttackableItem = nullptr;
        } else {
            int32_t dist = curWarScene->CalSceneDistance(curFocusAttackableItem->CurWarPos(), CurPos);
            // An adjacent target is kept without searching.
            if (dist < 2) return;
            if (dist > range)
                curFocusAttackableItem = nullptr;
            else
                maxDist = dist;
        }
    }
    if (UsesCandidateFocus()) {
        FocusBeyondMelee(maxDist);
        return;
    }
    ScanForFocus(maxDist);
}

// By default this is the ordinary scan, so a unit that reports candidate focus without overriding
// it still finds targets.
void WarUnit::FocusBeyondMelee(int32_t maxDist) {
    ScanForFocus(maxDist);
}

void WarUnit::ScanForFocus(int32_t maxDist) {
    PROFILE_SCOPE("Unit.FocusScan");
    // Without this test an empty list would be read at index 0.
    if (atkPosCheckList.size == 0) return;
    for (int32_t looked = 0; looked < WarUtils::MAX_CHECK_ATK_ITEMS_COUNT_PER_TIME; ++looked) {
        if (checkingATKPosIndex >= atkPosCheckList.size) checkingATKPosIndex = 0;
        WarPos checkPos = CurPos + atkPosCheckList[checkingATKPosIndex];
        if (curWarScene->CheckIfScenePosIsValid(checkPos.Row, checkPos.Col)) {
            int32_t dist = curWarScene->CalSceneDistance(checkPos, CurPos);
            if (dist <= maxDist && (dist < maxDist || !curFocusAttackableItem)) {
                auto& enemies = curWarScene->GetAttackableEnemyItemListInPos(checkPos, IsPlayer());
                if (enemies.size > 0) {
                    curFocusAttackableItem = enemies[0];
                    return;
                }
            }
        }
        // A find returns before this line, so the next scan begins at the offset that produced the
        // enemy.
        ++checkingATKPosIndex;
    }
}

// Without a focus the attack clock stays put, so a ready unit fires in the very tick it finds one.
// Firing at tick 40 with an interval of 10 allows the next shot at 50.
void WarUnit::TryToAttack(int32_t tick) {
    if (tick < nextAttackTick) return;
    if (!curFocusAttackableItem) return;
    nextAttackTick = tick + dynamicAttr.AttackInterval;
    Attack(tick, curFocusAttackableItem->CurWarPos());
}

// The bullet is aimed at the cell the focus holds now, not at the unit itself. The attacker's
// formation bonus is fixed into the bullet here, while the defender's is read on impact.
void WarUnit::Attack(int32_t /*tick*/, WarPos attackTargetPos) {
    platform::Vec3 targetWorldPos = curWarScene->ConvertScenePosToWorldPos(
        attackTargetPos.Row, attackTargetPos.Col, WarUtils::BULLET_POS_Z);
    const data::TroopAttribute& attrAdd = FormationAttrAdd();
    platform::Vec3 drawnPos = DrawnPos();
    bulletsManager->CreateBullet(BulletKind(), atkPerHit, dynamicAttr.BulletRange,
                                 dynamicAttr.HitRate + attrAdd.HitRate,
                                 dynamicAttr.CriticalChance + attrAdd.CriticalChance, CurPos, drawnPos,
                                 attackTargetPos, targetWorldPos, IsPlayer());
    BattleHooks::Sounds().PlayATKSound(dynamicAttr.AttackRange < 3);
    if (unitTexAnimCtrl) {
        platform::Vec2 dir(targetWorldPos.x - drawnPos.x, targetWorldPos.y - drawnPos.y);
        unitTexAnimCtrl->Attack(WarUtils::GetQuaternionByDir(dir));
    }
    OnAttackShown(targetWorldPos);
}

void WarUnit::BeAttacked(Bullet& bullet) {
    if (isDead) return;
    const data::TroopAttribute& attrAdd = FormationAttrAdd();
    // A rate equal to its roll succeeds, here and in the three rolls below. The early returns
    // decide how many draws are used, so reordering them changes every later roll.
    int32_t hit = core::MyRandom::GetValue();
    if (bullet.HitRate() < hit) return;
    int32_t dodge = core::MyRandom::GetValue();
    if (dynamicAttr.DodgeRate + attrAdd.DodgeRate >= dodge) return;
    int32_t critical = core::MyRandom::GetValue();
    bool isCritical = bullet.CriticalChance() >= critical;
    int32_t block = core::MyRandom::GetValue();
    bool isBlocked = dynamicAttr.Defense + attrAdd.Defense >= block;
    // Critical doubles before block halves, so both together cancel out: 31 becomes 62, then 31
    // again. Block alone rounds down, 31 to 15.
    int32_t damage = bullet.Attack();
    if (isCritical) damage *= 2;
    if (isBlocked) damage >>= 1;
    bool isKnocked = isCritical && !isBlocked && !isBeingKnocked;
    BeHurted(damage, isKnocked, bullet.BulletDir());
}

// A lethal hit skips both knock-back and hurt effect. Live may go below zero, and isDead is left
// to OnLiveExhausted.
void WarUnit::BeHurted(int32_t damage, bool isKnocked, WarPos knockDir) {
    dynamicAttr.Live -= damage;
    if (dynamicAttr.Live <= 0) {
        OnLiveExhausted();
        return;
    }
    if (isKnocked)
        BeKnocked(knockDir);
    else
        ShowBeHurtedEffect();
}

// The landing cell is fitted to the map; if that leaves the unit where it is, the hit shows as an
// ordinary one. Otherwise it replaces any step not yet settled.
void WarUnit::BeKnocked(WarPos knockedDir) {
    WarPos landing =
        curWarScene->AdjustPosToSceneMapPos(CurPos + ClampStep(knockedDir) * WarUtils::BE_KNOCKED_DIST);
    if (landing == CurPos) {
        ShowBeHurtedEffect();
        return;
    }
    int32_t now = tickManager->CurTick();
    stepPos = landing;
    nextUpdateStepTick = now + 1;
    nextAdjustPosTick = now + 1;
    MoveToPos(landing, WarUtils::BE_KNOCKED_USED_TICK);
    isBeingKnocked = true;
    ShowBeKnockedEffect();
}

// Several hits in one tick show a single effect; the starting value of -1 lets tick 0 show one
// too.
void WarUnit::ShowBeHurtedEffect() {
    int32_t now = tickManager->CurTick();
    if (lastShowBehurtEffectTick >= now) return;
    lastShowBehurtEffectTick = now;
    platform::Vec3 drawnPos = DrawnPos();
    auto& particles = BattleHooks::Particles();
    float x = drawnPos.x + EffectJitter();
    float y = drawnPos.y + EffectJitter();
    particles.CreateCeilingParticle({x, y, WarUtils::NORMAL_ATK_EFFECT_PARTICLES_POS_Z}, std::nullopt,
                                    WarUtils::UNIT_ATK_EFFECT_DEFAULT_LIVE, data::WarParticleType::BE_HURTED,
                                    WarUtils::UNIT_ATK_EFFECT_DEFAULT_SCALE_X,
                                    WarUtils::UNIT_ATK_EFFECT_DEFAULT_SCALE_Y, particles.StandParticleRot(),
                                    BattleHooks::Colors().GetRandomColor_UnitRandom());
}

void WarUnit::ShowBeKnockedEffect() {
    // A second particle would overwrite the pointer needed to stop the first.
    if (beKnockedParticle) return;
    platform::Vec3 drawnPos = DrawnPos();
    auto& particles = BattleHooks::Particles();
    beKnockedParticle = particles.CreateCeilingParticle(
        {drawnPos.x, drawnPos.y, WarUtils::NORMAL_ATK_EFFECT_PARTICLES_POS_Z}, std::nullopt, 1.0f,
        data::WarParticleType::BE_KNOCKED, WarUtils::UNIT_ATK_EFFECT_DEFAULT_SCALE_X,
        WarUtils::UNIT_ATK_EFFECT_DEFAULT_SCALE_Y, particles.StandParticleRot(),
        BattleHooks::Colors().GetRandomColor_UnitRandom());
}

void WarUnit::StopBeKnockedEffect() {
    if (!beKnockedParticle) return;
    beKnockedParticle->Stop();
    beKnockedParticle = nullptr;
}

// Units darken only while a player formation is selected, and highlighted ones stay white even
// then.
platform::Color WarUnit::CurUnitTint() const {
    if (IsHighlighted() || !WarUnitContext::Current().HasSelectedPlayerFormation()) return WHITE;
    return BattleHooks::Colors().DarkUnitColor();
}

}  // namespace battle
