/*
 * Gives a soldier the behaviour that the shared WarUnit logic asks for: where to walk, which way
 * to face, how to find distant targets and what an attack looks like. SendIntoWar puts it on the
 * grid and sets its first due ticks, after which tick updates drive its decisions and frame
 * updates move its drawn figure. Targets and movement come from the bound sub-formation, so
 * UpdateBindingSubAndFPosIndex must have bound one before the troop acts. Death runs once, through
 * FleeOrBeKilled, which unhooks the troop from sub-formation, grid and visuals.
 */
#include "battle/Troop.h"

#include <algorithm>

#include "battle/SubFormation.h"
#include "battle/TickManager.h"
#include "battle/WarScene.h"
#include "battle/WarUnitContext.h"
#include "battle/WarUtils.h"
#include "battle/hooks/BattleHooks.h"
#include "core/MyRandom.h"
#include "platform/EngineRandom.h"

namespace battle {

using core::WarPos;

namespace {

const platform::Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

// A level index outside the table throws. Only a pointer to `troopData` is kept, so the data must
// outlive the troop.
Troop::Troop(const PlayerInfos& infos, const data::TroopData& troopData, int32_t levelIndex)
    : WarUnit(infos, troopData.BaseAttrForLevel.at(static_cast<size_t>(levelIndex))),
      data(&troopData),
      atkParticleType(troopData.BaseAttrForLevel.at(static_cast<size_t>(levelIndex)).AttackRange <= 2
                          ? data::WarParticleType::MELEE_ATK
                          : data::WarParticleType::LR_ATK) {
    // The same limit of 2 decides the attack particle above and UsesCandidateFocus, so the three
    // have to change together. Troops with a longer range search through their sub-formation and
    // build no scan list here.
    if (dynamicAttr.AttackRange <= 2) {
        BuildAtkPosCheckList();
        atkPosCheckList.Shuffle(1);
        checkingATKPosIndex = 0;
    }
}

void Troop::SendIntoWar(WarPos startPos, const platform::Quat& startRot) {
    // Deployment slots lie inside the field for every starting cell; the clamp only guards a
    // caller that deploys at the very edge.
    PlaceOnGrid(curWarScene->AdjustPosToSceneMapPos(startPos), WarUtils::TROOP_WORLD_POS_Z);
    bool drawAsPlayer = PlayerId() == WarUnitContext::Current().LocalPlayerId();
    unitTexAnimCtrl = BattleHooks::Animations().CreateUnitAnimCtrl(data->MType, drawAsPlayer, startRot,
                                                                   moveCtrl->CurPos(), WHITE, TicksPerGrid());
    int32_t now = tickManager->CurTick();
    // The first attack waits a full interval: deployed at tick 0 with an interval of 5,
    // nextAttackTick is 5, while the first step is due at tick 1.
    nextAttackTick = now + dynamicAttr.AttackInterval;
    nextUpdateStepTick = now + 1;
    curWarScene->AddAttackableItemToScenePos(this, CurPos.Row, CurPos.Col);
}

void Troop::UpdateBindingSubAndFPosIndex(Formation::SubFormation* newSubFormation, int32_t fPosIndex) {
    bindingSubFormation = newSubFormation;
    bindingFPosIndex = fPosIndex;
    // Passing null unbinds the sub-formation but keeps the formation, which FormationAttrAdd,
    // StandFacing and IsHighlighted dereference without a test.
    if (newSubFormation) bindingFormation = newSubFormation->BossFormation;
}

void Troop::Update_OnTick(int32_t tick) {
    if (isDead) return;
    UpdateUnitOnTick(tick);
}

WarPos Troop::CurMoveTargetPos() const {
    return curWarScene->AdjustPosToSceneMapPos(bindingSubFormation->GetTroopMoveTargetPos(bindingFPosIndex));
}

float Troop::UnitWorldPosZ() const {
    return WarUtils::TROOP_WORLD_POS_Z;
}

platform::Quat Troop::RunFacing(WarPos targetPos, const platform::Vec3& /*targetWorldPos*/) const {
    WarPos step = targetPos - CurPos;
    // Clamping each axis reduces the offset to one of the neighbouring directions: from (10, 10)
    // to (13, 9) the offset (3, -1) becomes (1, -1).
    return WarUtils::GetQuaternionByDir(WarPos(std::clamp(step.Row, -1, 1), std::clamp(step.Col, -1, 1)));
}

void Troop::FocusBeyondMelee(int32_t maxDist) {
    bindingSubFormation->TryToGetBestATKTargetForUnit(curFocusAttackableItem, CurPos, maxDist);
}

void Troop::OnAttackShown(const platform::Vec3& /*targetWorldPos*/) {
    platform::Vec3 drawnPos = DrawnPos();
    // The scatter is purely visual, so it uses the engine's generator. Drawing from core::MyRandom
    // here would shift the battle's own sequence.
    auto& random = platform::EngineRandom::General();
    float x = drawnPos.x + random.Range(-0.5f, 0.5f);
    float y = drawnPos.y + random.Range(-0.5f, 0.5f);
    auto& particles = BattleHooks::Particles();
    particles.CreateCeilingParticle({x, y, WarUtils::NORMAL_ATK_EFFECT_PARTICLES_POS_Z}, std::nullopt,
                                    WarUtils::UNIT_ATK_EFFECT_DEFAULT_LIVE, atkParticleType,
                                    WarUtils::UNIT_ATK_EFFECT_DEFAULT_SCALE_X,
                                    WarUtils::UNIT_ATK_EFFECT_DEFAULT_SCALE_Y, particles.StandParticleRot(),
                                    BattleHooks::Colors().GetRandomColor_UnitRandom());
}

void Troop::FleeOrBeKilled() {
    if (isDead) return;
    // Set before anything else, so a call that comes back here through OnTroopDead returns at
    // once.
    isDead = true;
    // The effects read the drawn position and rotation, so they must run before the controllers
    // are released below.
    if (dynamicAttr.Live <= 0)
        ShowKilledEffect();
    else
        ShowFleeEffect();
    curFocusAttackableItem = nullptr;
    // The sub-formation is told while the binding and slot index are still in place; the pointer
    // is dropped only afterwards.
    if (bindingSubFormation) bindingSubFormation->OnTroopDead(bindingFPosIndex);
    stepPos = CurPos;
    // A battlefield whose cells were already cleared has nothing left to remove the unit from.
    if (curWarScene->HasScenePosInfos())
        curWarScene->RemoveAttackableItemFromScenePos(this, CurPos.Row, CurPos.Col);
    bindingSubFormation = nullptr;
    if (unitTexAnimCtrl) unitTexAnimCtrl->Release();
    unitTexAnimCtrl = nullptr;
    // Update_OnWarUpdate uses moveCtrl without a null test and relies on its isDead check to stay
    // away from it after this.
    moveCtrl.reset();
    StopBeKnockedEffect();
}

void Troop::ShowKilledEffect() {
    platform::Vec3 drawnPos = DrawnPos();
    platform::Quat rot = unitTexAnimCtrl ? unitTexAnimCtrl->Rot() : platform::Quat(1.0f, 0.0f, 0.0f, 0.0f);
    BattleHooks::Particles().CreateFloorParticle(
        {drawnPos.x, drawnPos.y, WarUtils::TROOPS_DEAD_PARTICLES_POS_Z}, std::nullopt, DEAD_EFFECT_DURATION,
        data::WarParticleType::TROOP_DEAD, DEAD_EFFECT_SCALE, DEAD_EFFECT_SCALE, rot, WHITE);
}

void Troop::ShowFleeEffect() {
    // Both draws come from core::MyRandom, which also supplies the tick check values, so their
    // number and order affect the battle although the result is only shown.
    int32_t grids = core::MyRandom::Range(MIN_FLEE_EFFECT_GRIDS, MAX_FLEE_EFFECT_GRIDS);
    int32_t way = core::MyRandom::GetValue();
    // A draw of 19 picks direction 19 % 8 = 3. The index is valid only for draws that are not
    // negative.
    WarPos dir = WarUtils::EIGHT_ORIENTATION_REFS_DIRS[static_cast<size_t>(way % 8)];
    WarPos end = CurPos + dir * grids;
    platform::Vec3 endWorldPos =
        curWarScene->ConvertScenePosToWorldPos(end.Row, end.Col, WarUtils::TROOP_FLEE_POS_Z);
    platform::Vec3 drawnPos = DrawnPos();
    // A flight of 10 grids lasts 10 * 4 * 0.2 = 8 seconds. The default interval is used, so a
    // changed tick interval does not alter it.
    float live = static_cast<float>(grids * FLEE_EFFECT_TICKS_PER_GRIDS) * TickManager::DEFAULT_TICK_INTERVAL;
    BattleHooks::Particles().CreateMidParticle({drawnPos.x, drawnPos.y, WarUtils::TROOP_FLEE_POS_Z},
                                               endWorldPos, live, data::WarParticleType::TROOP_FLEE,
                                               FLEE_EFFECT_SCALE, FLEE_EFFECT_SCALE,
                                               WarUtils::GetQuaternionByDir(dir), WHITE);
}

void Troop::Update_OnWarUpdate() {
    if (isDead) return;
    // The move controller advances first so that the figure and the knock effect both use this
    // frame's position.
    moveCtrl->Update();
    platform::Vec3 drawnPos = moveCtrl->CurPos();
    if (unitTexAnimCtrl) unitTexAnimCtrl->Update(drawnPos, CurUnitTint());
    if (beKnockedParticle)
        beKnockedParticle->SetWorldPos({drawnPos.x, drawnPos.y, WarUtils::NORMAL_ATK_EFFECT_PARTICLES_POS_Z});
}

}  // namespace battle
