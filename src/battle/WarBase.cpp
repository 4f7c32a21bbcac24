/*
 * Runs a formation's commander unit, which shares its movement and fighting logic with troops
 * through WarUnit but takes its targets, facing and highlight directly from its formation.
 * DrawAndSendIntoWar places it on the grid and creates its figure, level badge, background, live
 * bar and, for the local player, a target line. Update_PerTick then drives its decisions, while
 * Update_PerFrame moves all those visuals to the drawn position. FleeOrBeKilled takes the unit off
 * the grid and releases every visual, and isDead keeps both updates from touching them afterwards.
 */
#include "battle/WarBase.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "battle/Formation.h"
#include "battle/TickManager.h"
#include "battle/WarScene.h"
#include "battle/WarUnitContext.h"
#include "battle/WarUtils.h"
#include "battle/hooks/BattleHooks.h"
#include "data/EnumNames.h"

namespace battle {

using core::WarPos;

namespace {

const platform::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

// `level` counts from 0 and throws when the table has no such entry. The data and the formation
// are held by pointer, so both must outlive this unit.
WarBase::WarBase(const PlayerInfos& infos, const data::WarBaseData& warBaseData, int32_t level,
                 Formation& bossFormation)
    : WarUnit(infos, warBaseData.BaseAttrForLevel.at(static_cast<size_t>(level))),
      baseData(&warBaseData),
      levelIndex(level),
      baseLive(dynamicAttr.Live),
      bindingFormation(&bossFormation) {
    const IWarUnitContext& context = WarUnitContext::Current();
    // An opponent's commander starts with half its live until the tutorial is finished. Both
    // values are halved, for example 1000 to 500, so that NormalizeLive still starts at 1 and the
    // bar looks full.
    if (infos.PlayerId != context.LocalPlayerId() && !context.IsWarTutorialFinished()) {
        dynamicAttr.Live /= 2;
        baseLive /= 2;
    }
    // Built for any attack range, whereas a troop builds its list only up to range 2.
    BuildAtkPosCheckList();
    atkPosCheckList.Shuffle();
    checkingATKPosIndex = 0;
}

bool WarBase::IsLocalPlayers() const {
    return PlayerId() == WarUnitContext::Current().LocalPlayerId();
}

void WarBase::DrawAndSendIntoWar(WarPos startPos) {
    // Everything below depends on this step: moveCtrl supplies the drawn position, and CurPos
    // holds the adjusted cell that is registered at the end.
    PlaceOnGrid(curWarScene->AdjustPosToSceneMapPos(startPos), WarUtils::WARBASE_WORLD_POS_Z);
    int32_t now = tickManager->CurTick();
    LastFPUpdatedTick = now;
    platform::Vec3 drawnPos = moveCtrl->CurPos();
    unitTexAnimCtrl = BattleHooks::Animations().CreateUnitAnimCtrl(
        baseData->MType, true, bindingFormation->CurRot, drawnPos, WHITE, TicksPerGrid());

    auto& particles = BattleHooks::Particles();
    // The sign puts the badge on one side of the unit or the other along y, depending on the local
    // player's side. With a BgSize of 6 the offset is 6 * -5 / 12 = -2.5, or 2.5 for the other
    // side.
    float side = WarUnitContext::Current().IsLocalPlayerOnPlayerSide() ? -5.0f : 5.0f;
    levelParOffset = platform::Vec3(0.0f, baseData->BgSize * side / 12.0f, -0.02f);
    // Level index 2 gives "LEVEL_3". The effect kind is looked up by this name, so each level in
    // the data needs a matching enum entry or deployment throws.
    std::string badgeName = "LEVEL_" + std::to_string(levelIndex + 1);
    auto badge = data::EnumFromName<data::WarParticleType>(badgeName);
    if (!badge) throw std::out_of_range("commander level badge: no effect kind " + badgeName);
    platform::Vec3 badgePos =
        platform::Vec3(drawnPos.x, drawnPos.y, WarUtils::CMD_LIVE_BAR_WORLD_POS_Z) + levelParOffset;
    levelParticle =
        particles.CreateMidParticle(badgePos, std::nullopt, 1.0f, *badge, baseData->BgSize * 0.25f,
                                    baseData->BgSize * 0.25f, particles.StandParticleRot(), WHITE);

    auto& overlays = BattleHooks::Overlays();
    bgCtrl = overlays.CreateUnitBg(WarUtils::CMD_BG_WORLD_POS_Z, baseData->BgSize,
                                   data::WarParticleType::CMD_BG, playerInfos->MainColor);
    if (bgCtrl) bgCtrl->Show(CurPos);
    // For the opponent's commander the pointer stays null, which is why the frame update and the
    // release test it.
    if (IsLocalPlayers()) targetLineCtrl = overlays.CreateTargetLine();
    liveBarCtrl = overlays.CreateLiveBar(drawnPos, baseData->BgSize, particles.StandParticleRot());

    // The first attack is due a full interval after deployment, the first step on the very next
    // tick.
    nextAttackTick = now + dynamicAttr.AttackInterval;
    nextUpdateStepTick = now + 1;
    curWarScene->AddAttackableItemToScenePos(this, CurPos.Row, CurPos.Col);
}

void WarBase::Update_PerTick(int32_t tick) {
    if (isDead) return;
    UpdateUnitOnTick(tick);
}

float WarBase::NormalizeLive() const {
    // Avoids a division by zero. Otherwise 300 of 400 gives 0.75, and the clamp keeps the bar
    // within 0 and 1 when live drops below zero or rises above its starting value.
    if (baseLive <= 0) return 0.0f;
    return std::clamp(static_cast<float>(dynamicAttr.Live) / static_cast<float>(baseLive), 0.0f, 1.0f);
}

WarPos WarBase::CurMoveTargetPos() const {
    // Movement follows the formation's step target, while the target line in Update_PerFrame shows
    // TargetPosForWB.
    return curWarScene->AdjustPosToSceneMapPos(bindingFormation->StepTargetPosForWB());
}

float WarBase::UnitWorldPosZ() const {
    return WarUtils::WARBASE_WORLD_POS_Z;
}

platform::Quat WarBase::RunFacing(WarPos /*targetPos*/, const platform::Vec3& targetWorldPos) const {
    // The direction is taken between world positions, starting from where the unit is drawn, so it
    // is not limited to the eight grid directions a troop uses.
    platform::Vec3 drawnPos = DrawnPos();
    return WarUtils::GetQuaternionByDir(
        platform::Vec2(targetWorldPos.x - drawnPos.x, targetWorldPos.y - drawnPos.y));
}

const data::TroopAttribute& WarBase::FormationAttrAdd() const {
    return bindingFormation->AttrAdd;
}

platform::Quat WarBase::StandFacing() const {
    return bindingFormation->CurRot;
}

bool WarBase::IsHighlighted() const {
    return bindingFormation->isControlled;
}

void WarBase::FleeOrBeKilled(bool showDeadEffect) {
    if (isDead) return;
    // Set first, so that a second call does nothing and the updates stop before the controllers go
    // away.
    isDead = true;
    curFocusAttackableItem = nullptr;
    stepPos = CurPos;
    // A battlefield whose cells were already cleared has nothing left to remove the unit from.
    if (curWarScene->HasScenePosInfos())
        curWarScene->RemoveAttackableItemFromScenePos(this, CurPos.Row, CurPos.Col);
    // Passing false removes the commander without the burst and without the camera shake that
    // comes with it.
    if (showDeadEffect) ShowDismissEffect();
    if (targetLineCtrl) targetLineCtrl->Release();
    targetLineCtrl = nullptr;
    StopBeKnockedEffect();
    if (unitTexAnimCtrl) unitTexAnimCtrl->Release();
    unitTexAnimCtrl = nullptr;
    if (bgCtrl) bgCtrl->Release();
    bgCtrl = nullptr;
    // The badge is a particle and is stopped, while the other visuals are controllers and are
    // released. Each pointer is then cleared, so nothing refers to a visual that has been given
    // up.
    if (levelParticle) levelParticle->Stop();
    levelParticle = nullptr;
    if (liveBarCtrl) liveBarCtrl->Release();
    liveBarCtrl = nullptr;
    // bindingFormation is not cleared, so the facing, highlight and attribute queries still work
    // on a dead commander as long as the formation exists.
    moveCtrl.reset();
}

void WarBase::ShowDismissEffect() {
    auto type = IsLocalPlayers() ? data::WarParticleType::FORMATION_DISMISS_PLAYER
                                 : data::WarParticleType::FORMATION_DISMISS_OPPONENT;
    auto& particles = BattleHooks::Particles();
    // The effect is placed at the grid cell rather than the drawn position, so it does not depend
    // on moveCtrl.
    platform::Vec3 worldPos = curWarScene->ConvertScenePosToWorldPos(
        CurPos.Row, CurPos.Col, WarUtils::FORMATION_DISMISS_EFFECT_POS_Z);
    particles.CreateCeilingParticle(worldPos, std::nullopt, DEAD_EFFECT_LIVE, type, DEAD_EFFECT_SCALE,
                                    DEAD_EFFECT_SCALE, particles.StandParticleRot(), WHITE);
    curWarScene->ShakeCamera();
}

void WarBase::Update_PerFrame() {
    if (isDead) return;
    // Advanced before anything is placed, so that figure, background, badge, bar and line all
    // share this frame's position.
    moveCtrl->Update();
    platform::Vec3 drawnPos = moveCtrl->CurPos();
    if (unitTexAnimCtrl) unitTexAnimCtrl->Update(drawnPos, CurUnitTint());
    if (bgCtrl) bgCtrl->Update_PerFrame(drawnPos, bindingFormation->isControlled);
    // The offset from deployment is added again each frame, because SetWorldPos takes an absolute
    // position.
    if (levelParticle)
        levelParticle->SetWorldPos(platform::Vec3(drawnPos.x, drawnPos.y, WarUtils::CMD_BG_WORLD_POS_Z) +
                                   levelParOffset);
    if (liveBarCtrl) liveBarCtrl->Update_PerFrame(drawnPos, NormalizeLive());
    if (targetLineCtrl) {
        WarPos target = bindingFormation->TargetPosForWB();
        // The comparison uses the adjusted target because the unit can only reach cells of the
        // field. If the target lies beyond the edge, the line disappears once the unit stands on
        // the adjusted cell.
        bool displayed = CurPos != curWarScene->AdjustPosToSceneMapPos(target);
        platform::Vec3 targetWorldPos =
            curWarScene->ConvertScenePosToWorldPos(target.Row, target.Col, WarUtils::TARGET_LINE_WORLD_POS_Z);
        auto& colors = BattleHooks::Colors();
        // Called even when the line is hidden, since `displayed` carries that state. The colour is
        // chosen anew each frame and follows the formation as it switches between pursuit and
        // plain movement.
        targetLineCtrl->Update(displayed, drawnPos, targetWorldPos,
                               bindingFormation->IsPurpusing() ? colors.TargetLinePursueColor()
                                                               : colors.TargetLineMovementColor());
    }
    if (beKnockedParticle)
        beKnockedParticle->SetWorldPos({drawnPos.x, drawnPos.y, WarUtils::NORMAL_ATK_EFFECT_PARTICLES_POS_Z});
}

}  // namespace battle
