/*
 * Runs one commander's group through a battle: it places the units, plans short steps toward a
 * goal, refreshes its aggregates every tick and deals the survivors out again after losses.
 * Positions hang on an origin derived from the commander's cell, and units stand at local slots
 * around it. A tick runs in a fixed order: disband if the commander is dead, reform if the last
 * tick asked for it, plan the step, then move the units and rebuild the aggregates. Planning
 * therefore works on the figures of the previous tick. Orders change the goal and force a new plan
 * at the next tick.
 */
#include "battle/Formation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "battle/FormationManager.h"
#include "battle/SubFormation.h"
#include "battle/TickManager.h"
#include "battle/Troop.h"
#include "battle/WarBase.h"
#include "battle/WarScene.h"
#include "battle/WarUtils.h"
#include "core/ClientEventManager.h"
#include "data/EnumNames.h"
#include "data/FormationData.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"

namespace battle {

using core::WarPos;
using core::WarRect;

namespace {

// A one-cell rectangle, used as the seed that Expand then grows around the troops.
WarRect CellRect(WarPos pos) {
    return {pos.Row, pos.Col, pos.Row, pos.Col};
}

const data::TroopData& TroopKindOf(const data::FormationData& formationData) {
    const data::TroopData* troopData =
        data::TroopsManager::Instance().GetTroopDataByType(formationData.UnitType);
    if (!troopData)
        throw std::out_of_range("formation of " + std::string(data::EnumName(formationData.WBType)) +
                                ": no troop data for " + std::string(data::EnumName(formationData.UnitType)));
    return *troopData;
}

const data::WarBaseData& CommanderKindOf(const data::FormationData& formationData) {
    const data::WarBaseData* warBaseData =
        data::WarBaseManager::Instance().GetWarBaseDataByType(formationData.WBType);
    if (!warBaseData)
        throw std::out_of_range("formation of " + std::string(data::EnumName(formationData.WBType)) +
                                ": no commander data");
    return *warBaseData;
}

}  // namespace

// The troop kind is looked up in the initializer list from the member `data`, which works because
// `data` is declared first in the class. A missing troop kind thus throws before any unit is
// placed.
Formation::Formation(std::shared_ptr<const data::FormationData> formationData, WarPos startPos,
                     int32_t formationIndex, int32_t orientation, int32_t levelIndex, int32_t troopLevelIndex,
                     const PlayerInfos& infos)
    : data(std::move(formationData)),
      playerInfos(&infos),
      curFormationIndex(formationIndex),
      curOrientation(orientation),
      forLevelIndex(levelIndex),
      curWarScene(WarScene::Current()),
      tickManager(&TickManager::Instance()),
      formationManager(&FormationManager::Instance()),
      troopData(&TroopKindOf(*data)) {
    if (!curWarScene) throw std::logic_error("Formation: no current battlefield to deploy on");
    const data::WarBaseData& commanderKind = CommanderKindOf(*data);
    AttrAdd = data::FormationData::GetAttrAddByFormationIndex(curFormationIndex);
    CurRot = WarUtils::FOUR_ORIENTATION_REFS_QUATERNION[infos.IsPlayer ? 0 : 2];
    // Each level multiplies the weight by 1.05 squared: level 0 gives 1, level 3 gives 1.05^6,
    // about 1.34.
    fpWeightFactor = std::pow(1.05f, static_cast<float>(2 * forLevelIndex));
    FullFPWeight = fpWeightFactor * data::FormationData::TOTAL_FP_WEIGHT_FOR_FORMATION;

    // The local slot must be set before the commander is placed, as CurPos() subtracts it from his
    // cell. A shape index outside the table throws here.
    curWBLocalPos = data->WBPosInfos.at(static_cast<size_t>(curFormationIndex))[curOrientation];
    warBase = std::make_unique<WarBase>(infos, commanderKind, forLevelIndex, *this);
    warBase->DrawAndSendIntoWar(startPos + curWBLocalPos);

    RealStrengthRect = CellRect(warBase->CurPos);
    ActiveFPosLocalRect = CellRect(curWBLocalPos);
    CurFPWeight = data->WBFPWeight * fpWeightFactor;

    subFormationStorage.reserve(data->SubFormationDatasArray.size());
    for (const auto& subData : data->SubFormationDatasArray) {
        auto sub = std::make_unique<SubFormation>(*this, subData, troopLevelIndex, startPos);
        RealStrengthRect.Expand(sub->RealStrengthRect);
        ActiveFPosLocalRect.Expand(sub->ActiveFPosLocalRect);
        // The list holds plain pointers for iteration, while the storage vector owns the objects.
        // Dismiss can therefore empty the list without destroying a sub-formation.
        subFormations.Add(sub.get());
        subFormationStorage.push_back(std::move(sub));
    }

    int32_t total = data->TotalUnitStrength;
    needReform = false;
    // Integer division sets the threshold: 100 troops give 75, so the 26th loss triggers a reform;
    // 10 troops give 8, so the third loss does.
    reformStrength = total - total / REFORM_FACTOR;
    const data::TroopAttribute& troopLevel0 = troopData->BaseAttrForLevel.at(0);
    defaultTPG = troopLevel0.TicksPerGrid;
    defaultCritical = troopLevel0.CriticalChance;
    defaultATKRange = troopLevel0.AttackRange;
    IsLR = defaultATKRange > 2;
    CurUnitStrength = total;
    // At least one slot is reserved, so Reform has a buffer to point into even when the formation
    // has no troops.
    reformTroops.Allocate(std::max(total, 1));

    LocalAFPRCenterOffset = ActiveFPosLocalRect.GetCenter();
    expectedTargetPos = startPos;
    // Orders name where the middle of the occupied slots should end up, while TargetPos is where
    // the origin must go for that. With an offset of (2, 0), a goal of (10, 10) gives TargetPos
    // (8, 10).
    TargetPos = startPos - LocalAFPRCenterOffset;
    CurActiveFPosRect = WarRect::TranslateRect(ActiveFPosLocalRect, CurPos());
    // Until the first plan the step target is the present origin, which may differ from startPos
    // if the commander was placed on another cell.
    StepTargetPos = CurPos();
}

Formation::~Formation() = default;

// With the commander at (12, 7) and his slot at (2, 1) the origin is (10, 6). It shifts as soon as
// curWBLocalPos changes, even if nobody has moved.
WarPos Formation::CurPos() const {
    return warBase->CurPos - curWBLocalPos;
}

// The enemy pointer is not cleared when that enemy disbands, so the end flag has to be tested
// along with null.
bool Formation::IsPurpusing() const {
    return expectedTargetEnemy && !expectedTargetEnemy->IsEnd();
}

void Formation::ToggleHighlight(bool controlled) {
    if (isEnd) return;
    isControlled = controlled;
}

void Formation::Update_PerTick(int32_t tick) {
    if (isEnd) return;
    if (warBase->IsDead()) {
        Dismiss();
        return;
    }
    if (needReform) Reform();
    TryToUpdateStepTargetPos(tick);
    UpdateSubAndWBOnTick(tick);
}

// Rebuilds the aggregates from nothing after the commander and troops have acted, so that losses
// and moves of this tick show. The rectangles start at the commander's cell and grow by
// sub-formations that still have troops, which keeps the rectangles of emptied ones out.
void Formation::UpdateSubAndWBOnTick(int32_t tick) {
    warBase->Update_PerTick(tick);
    RealStrengthRect = CellRect(warBase->CurPos);
    ActiveFPosLocalRect = CellRect(curWBLocalPos);
    CurUnitStrength = 0;
    CurFPWeight = warBase->NormalizeLive() * data->WBFPWeight;
    bool hasEmptySub = false;
    for (SubFormation* sub : subFormations) {
        sub->UpdateTroopsOnTick(tick);
        if (sub->CurStrength != 0) {
            CurUnitStrength += sub->CurStrength;
            RealStrengthRect.Expand(sub->RealStrengthRect);
            ActiveFPosLocalRect.Expand(sub->ActiveFPosLocalRect);
        } else {
            hasEmptySub = true;
        }
    }
    float troopShare = data->TotalUnitStrength > 0
                           ? static_cast<float>(CurUnitStrength) / static_cast<float>(data->TotalUnitStrength)
                           : 0.0f;
    // CurFPWeight held just the commander's part until here. If the total were 100 and his share
    // 20, half his life and 30 of 40 troops would give 10 + 0.75 * 80 = 70, times the level
    // factor.
    CurFPWeight =
        fpWeightFactor *
        (CurFPWeight + troopShare * (data::FormationData::TOTAL_FP_WEIGHT_FOR_FORMATION - data->WBFPWeight));
    LocalAFPRCenterOffset = ActiveFPosLocalRect.GetCenter();
    WarPos origin = CurPos();
    if (IsPurpusing()) {
        expectedTargetPos = expectedTargetEnemy->CurPos();
        // At distance 0 there is no direction to turn to, so the old rotation stays.
        if (curWarScene->CalSceneDistance(expectedTargetPos, origin) > 0)
            CurRot = WarUtils::GetQuaternionByDir(expectedTargetPos - origin);
    }
    // Recomputed even for an unchanged goal, because losses shift the centre offset.
    TargetPos = expectedTargetPos - LocalAFPRCenterOffset;
    CurActiveFPosRect = WarRect::TranslateRect(ActiveFPosLocalRect, origin);
    int32_t subCount = subFormations.size;
    // An emptied sub-formation asks for a reform only if every one can get a troop again. With 4
    // sub-formations, 20 troops qualify; 3 troops do not, since one would stay empty and the
    // request would return every tick.
    needReform = CurUnitStrength < reformStrength || (hasEmptySub && CurUnitStrength >= subCount);
    // A formation down to a handful of troops is judged by its commander.
    if (CurUnitStrength < subCount) IsLR = warBase->AttackRange() > 2;
}

void Formation::Reform() {
    needReform = false;
    // The shape may have changed, and this moves the origin at once, so the rectangles and targets
    // below are worked out after it.
    curWBLocalPos = data->WBPosInfos.at(static_cast<size_t>(curFormationIndex))[curOrientation];

    reformTroops.Clear();
    for (SubFormation* sub : subFormations) {
        if (sub->CurStrength == 0) continue;
        // Survivors are gathered completely before any are dealt out, because AssignTroops may
        // hand a troop to a different sub-formation than the one it came from.
        for (Troop* troop : sub->troopArray)
            if (troop) reformTroops.Add(troop);
    }
    int32_t liveCount = reformTroops.size;

    RealStrengthRect = CellRect(warBase->CurPos);
    ActiveFPosLocalRect = CellRect(curWBLocalPos);

    int32_t subCount = subFormations.size;
    // The divisor counts the sub-formations still to be served, at most one per troop. Ten troops
    // over three roomy ones go 10/3 = 3, 7/2 = 3, 4/1 = 4. Two troops over four go 1, 1, 0, 0.
    int32_t shareCount = std::min(liveCount, subCount);
    int32_t remaining = liveCount;
    int32_t start = 0;
    for (SubFormation* sub : subFormations) {
        sub->RefreshFPosList();
        // With nothing left to deal (also when no troop survived) the share is 0, never n / 0.
        int32_t share = remaining > 0 ? std::min(sub->FullStrength(), remaining / shareCount) : 0;
        sub->AssignTroops(reformTroops.buffer.get() + start, share);
        if (share != 0) {
            RealStrengthRect.Expand(sub->RealStrengthRect);
            ActiveFPosLocalRect.Expand(sub->ActiveFPosLocalRect);
        }
        remaining -= share;
        shareCount -= 1;
        start += share;
    }
    // The deal works out when smaller sub-formations come first, as what they cannot hold passes
    // to the later ones. For 13 troops, sizes 2, 6, 6 take 2, 5, 6; sizes 6, 6, 2 take 4, 4, 2 and
    // leave 3.
    if (remaining > 0)
        throw std::logic_error("formation of " + std::string(data::EnumName(data->WBType)) +
                               ": sub-formations not sorted by strength, " + std::to_string(remaining) +
                               " troops left without a slot");

    LocalAFPRCenterOffset = ActiveFPosLocalRect.GetCenter();
    if (IsPurpusing()) expectedTargetPos = expectedTargetEnemy->CurPos();
    TargetPos = expectedTargetPos - LocalAFPRCenterOffset;
    CurActiveFPosRect = WarRect::TranslateRect(ActiveFPosLocalRect, CurPos());

    reformStrength = liveCount - liveCount / REFORM_FACTOR;
    // A threshold of -1 can never be undercut, which switches off reforms by losses for small
    // groups. With 5 sub-formations, 5 troops give 5 - 1 = 4, below 5, so it becomes -1; 6 troops
    // give 5 and keep it. An emptied sub-formation can still ask for a reform.
    if (liveCount < REFORM_FACTOR || reformStrength < subCount) reformStrength = -1;
}

void Formation::MoveTo(WarPos pos) {
    if (warBase->IsDead()) return;
    // Dropped before the comparison below, so repeating the current goal still ends a pursuit.
    expectedTargetEnemy = nullptr;
    // Clamped before comparing, since the goal stored by an earlier order was clamped as well.
    pos = curWarScene->AdjustPosToSceneMapPos(pos);
    if (pos == expectedTargetPos) return;
    expectedTargetPos = pos;
    TargetPos = pos - LocalAFPRCenterOffset;
    WarPos origin = CurPos();
    if (curWarScene->CalSceneDistance(pos, origin) > 0) CurRot = WarUtils::GetQuaternionByDir(pos - origin);
    // Lets the next tick plan at once instead of waiting out the current step.
    nextUpdateStepTargetPosTick = -1;
}

void Formation::ATK(Formation* enemy) {
    if (warBase->IsDead()) return;
    if (!enemy || enemy->IsEnd()) return;
    expectedTargetEnemy = enemy;
    // A first value for planning; while the pursuit lasts, each tick update replaces it with the
    // enemy's new origin.
    expectedTargetPos = enemy->CurPos();
    TargetPos = expectedTargetPos - LocalAFPRCenterOffset;
    WarPos origin = CurPos();
    if (curWarScene->CalSceneDistance(expectedTargetPos, origin) > 0)
        CurRot = WarUtils::GetQuaternionByDir(expectedTargetPos - origin);
    nextUpdateStepTargetPosTick = -1;
}

void Formation::ChangeFormation(int32_t formationIndex) {
    if (warBase->IsDead()) return;
    if (formationIndex < 0 || formationIndex >= data::FORMATION_COUNT_PER_CMD) return;
    curFormationIndex = formationIndex;
    AttrAdd = data::FormationData::GetAttrAddByFormationIndex(formationIndex);
    Reform();
    // Reform must come first, as it sets the slot and offset used here. The sum is the present
    // centre of the new shape: commander (10, 10), slot (2, 0) and offset (1, 0) give (9, 10), and
    // MoveTo turns that back into the current origin (8, 10). Unless clamping shifts it, the
    // commander holds his cell. Any attack order ends too.
    MoveTo(warBase->CurPos - curWBLocalPos + LocalAFPRCenterOffset);
}

void Formation::Dismiss() {
    if (isEnd) return;
    for (SubFormation* sub : subFormations) {
        // The index is unsigned, so the test and decrement are one step; the loop ends after slot
        // 0 without wrapping.
        for (size_t i = sub->troopArray.size(); i-- > 0;)
            if (Troop* troop = sub->troopArray[i]) troop->FleeOrBeKilled();
    }
    warBase->FleeOrBeKilled(false);
    subFormations.Release();
    // Set before the event fires, so listeners already see an ended formation. The test at the top
    // keeps a second call from firing it again.
    isEnd = true;
    core::ClientEventManager::Instance().FireEvent(core::ClientEvent::CE_FORMATION_DISMISSED, this);
}

void Formation::Update_PerFrame() {
    if (isEnd) return;
    warBase->Update_PerFrame();
    for (SubFormation* sub : subFormations)
        for (Troop* troop : sub->troopArray)
            if (troop) troop->Update_OnWarUpdate();
}

// ---- step planning ----

WarPos Formation::GetFinalTargetPos() const {
    // Melee formations, and those without a live target, head straight for TargetPos. The rest
    // computes a firing position.
    if (!IsPurpusing() || !IsLR) return curWarScene->AdjustPosToSceneMapPos(TargetPos);
    const Formation& enemy = *expectedTargetEnemy;
    int32_t subCount = subFormations.size;
    bool broken = CurUnitStrength < subCount;
    int32_t range = broken ? warBase->AttackRange() : defaultATKRange;
    WarPos origin = CurPos();
    WarPos enemyPos = enemy.CurPos();
    // Broken, overwhelming, or facing a broken enemy: close in to the bare range from the origin.
    bool closeIn = broken || CurUnitStrength >= 2 * enemy.CurUnitStrength ||
                   enemy.CurUnitStrength < enemy.subFormations.size;
    // The rectangle is copied because Expand changes the object it is called on, and
    // CurActiveFPosRect is also read when other formations plan.
    WarRect rangeRect =
        closeIn ? WarRect(origin.Row - range, origin.Col - range, origin.Row + range, origin.Col + range)
                : WarRect(CurActiveFPosRect).Expand(range, range);
    WarPos nearest = WarRect::GetNearestPosOnEdgeCenter(rangeRect, enemyPos);
    // Moves the origin by the gap between the range edge and the enemy. With origin (0, 0),
    // nearest edge point (0, 5) and enemy at (0, 12), the goal is (0, 7). An enemy inside the
    // range, at (0, 3), gives (0, -2), so the formation backs off.
    return curWarScene->AdjustPosToSceneMapPos(origin + enemyPos - nearest);
}

int32_t Formation::CalStepCost(WarPos candidate, WarPos finalTarget) const {
    WarPos origin = CurPos();
    WarRect moved = WarRect::TranslateRect(CurActiveFPosRect, candidate - origin);
    // Distance dominates, and the row and column gaps separate candidates that are equally far: a
    // distance of 4 with gaps 2 and 4 costs 12 + 6 = 18.
    int32_t cost = 3 * curWarScene->CalSceneDistance(candidate, finalTarget) +
                   std::abs(candidate.Row - finalTarget.Row) + std::abs(candidate.Col - finalTarget.Col);
    for (Formation* other : formationManager->GetFriendFormationList(IsPlayer())) {
        if (other == this || other->IsEnd() ||
            other->curFormationIndex == data::FormationData::LOOSE_SQUARE_FORMATION_INDEX)
            continue;
        // Counts the change in overlap, not its size. Going from 10 shared cells to 6 lowers the
        // cost by 4, so crowded formations drift apart, and staying put adds nothing.
        cost += WarRect::CalIntersectSizeBetweenTowRect(moved, other->CurActiveFPosRect) -
                WarRect::CalIntersectSizeBetweenTowRect(CurActiveFPosRect, other->CurActiveFPosRect);
    }
    // A fast-killing melee wedge runs through enemy lines without minding them.
    bool ignoresEnemies = !IsLR && defaultCritical > 400 &&
                          (curFormationIndex == data::FormationData::LEFT_WEDGE_FORMATION_INDEX ||
                           curFormationIndex == data::FormationData::RIGHT_WEDGE_FORMATION_INDEX);
    if (ignoresEnemies) return cost;
    int32_t enemyCost = 0;
    for (Formation* enemy : formationManager->GetEnemyFormationList(IsPlayer())) {
        // The pursued enemy is left out, otherwise closing in on it would be penalised.
        if (enemy->IsEnd() || enemy == expectedTargetEnemy) continue;
        int32_t overlap =
            WarRect::CalIntersectSizeBetweenTowRect(moved, enemy->CurActiveFPosRect) -
            WarRect::CalIntersectSizeBetweenTowRect(CurActiveFPosRect, enemy->CurActiveFPosRect);
        if (overlap > 0 && enemy->curFormationIndex == data::FormationData::LOOSE_SQUARE_FORMATION_INDEX)
            overlap /= 2;
        enemyCost += overlap;
    }
    // Melee formations pay half for a net gain in enemy overlap but get full credit for a loss: 7
    // becomes 3, while -4 stays -4. Long-range ones pay the full 7.
    if (IsLR || enemyCost <= 0)
        cost += enemyCost;
    else
        cost += enemyCost / 2;
    return cost;
}

void Formation::TryToUpdateStepTargetPos(int32_t tick) {
    if (tick < nextUpdateStepTargetPosTick) return;
    WarPos finalTarget = GetFinalTargetPos();
    WarPos origin = CurPos();
    // Already there: hold the spot and look again after the time one cell takes.
    if (origin == finalTarget) {
        StepTargetPos = finalTarget;
        nextUpdateStepTargetPosTick = tick + defaultTPG;
        return;
    }
    // Capped by the remaining distance, so that the last step does not aim past the goal.
    int32_t stepLen = std::min(MAX_LEN_PER_AI_STEP, curWarScene->CalSceneDistance(origin, finalTarget));
    bool first = true;
    int32_t bestCost = 0;
    for (WarPos checkPoint : WarUtils::FORM_GROUP_MOVEMENT_CHECK_POINTS) {
        // Clamping can make several check points fall on the same cell; they then cost the same
        // and the first one wins.
        WarPos candidate = curWarScene->AdjustPosToSceneMapPos(origin + checkPoint * stepLen);
        int32_t cost = CalStepCost(candidate, finalTarget);
        // Strictly smaller only: ties keep the earlier check point, staying put first.
        if (first || cost < bestCost) {
            first = false;
            bestCost = cost;
            StepTargetPos = candidate;
        }
    }
    // With steps of at most 3 cells, stepLen / 2 is 0 or 1 and the factor comes out as 1. At 10
    // ticks per cell, a plan made at tick 100 is renewed at 109, one tick before a cell's time is
    // up.
    nextUpdateStepTargetPosTick = tick + std::max(1, stepLen / 2) * defaultTPG - 1;
}

}  // namespace battle
