/*
 * Runs a formation's troops by slot and, for attack ranges above 2, keeps a shared list of enemy
 * units to aim at. Each tick updates the living troops, rebuilds the rectangles around them and
 * then either extends the list by searching or, once it is full enough, prunes it by reviewing.
 * The rectangles serve as cheap distance tests before single units are measured. Search, review
 * and pick each do a bounded share of work per call and remember or randomise where they continue,
 * so the list is approximate and its entries are checked again when used.
 */
#include "battle/SubFormation.h"

#include <algorithm>

#include "battle/FormationManager.h"
#include "battle/Troop.h"
#include "battle/WarBase.h"
#include "battle/WarScene.h"
#include "battle/WarUtils.h"
#include "core/MyRandom.h"

namespace battle {

using core::WarPos;
using core::WarRect;

// The formation's shape, orientation, rotation, side record and troop kind must be set before this
// runs, since all are read here.
Formation::SubFormation::SubFormation(Formation& formation, const data::SubFormationData& data,
                                      int32_t troopLevelIndex, WarPos startPos)
    : BossFormation(&formation), Data(&data) {
    RefreshFPosList();
    int32_t fullStrength = data.FullStrength;
    troopArray.reserve(static_cast<size_t>(fullStrength));
    ownedTroops.reserve(static_cast<size_t>(fullStrength));
    const data::TroopData& troopKind = formation.TroopKind();
    for (int32_t i = 0; i < fullStrength; ++i) {
        auto troop = std::make_unique<Troop>(*formation.playerInfos, troopKind, troopLevelIndex);
        // Sending the troop into the war comes first, because the rectangles below are built from
        // its CurPos.
        troop->SendIntoWar(startPos + (*curFPosList)[i], formation.CurRot);
        troopArray.push_back(troop.get());
        troop->UpdateBindingSubAndFPosIndex(this, i);
        WarRect cell(troop->CurPos.Row, troop->CurPos.Col, troop->CurPos.Row, troop->CurPos.Col);
        WarPos slot = (*curFPosList)[i];
        // The first troop sets both rectangles to a single cell. Expanding the default rectangle
        // instead would mix its initial corners into the result.
        if (i == 0) {
            RealStrengthRect = cell;
            ActiveFPosLocalRect = WarRect(slot.Row, slot.Col, slot.Row, slot.Col);
        } else {
            RealStrengthRect.Expand(troop->CurPos);
            ActiveFPosLocalRect.Expand(slot);
        }
        ownedTroops.push_back(std::move(troop));
    }
    CurStrength = fullStrength;
    expectedATKRange = troopKind.BaseAttrForLevel.at(static_cast<size_t>(troopLevelIndex)).AttackRange;
    // Ranges of 2 or less keep no candidate list. For longer ones the threshold is the square of
    // strength plus reach on both sides: strength 10 and range 5 give a span of 20, so 400
    // entries, with room allocated for 500.
    if (expectedATKRange > 2) {
        int32_t span = fullStrength + 2 * expectedATKRange;
        expectedMaxCandidatesCount = span * span;
        // One search may overshoot the threshold by a commander and one sub-formation's troops.
        targetEnemyCandidates.Allocate(expectedMaxCandidatesCount + 2 * MAX_CHECK_CANDIDATE_COUNT_PER_TIME);
    }
}

Formation::SubFormation::~SubFormation() = default;

void Formation::SubFormation::RefreshFPosList() {
    // Points into the shared shape data without copying it. It has to be called again after a
    // change of shape or facing, or the troops keep using the old slots.
    curFPosList = &Data->FPosInfos.at(
        static_cast<size_t>(BossFormation->curFormationIndex))[BossFormation->curOrientation];
}

WarPos Formation::SubFormation::GetTroopMoveTargetPos(int32_t fPosIndex) const {
    return BossFormation->StepTargetPos + (*curFPosList)[fPosIndex];
}

void Formation::SubFormation::OnTroopDead(int32_t fPosIndex) {
    // The slot is emptied but not closed up, so the other troops keep their indexes. The Troop
    // object stays in the storage of the sub-formation that deployed it.
    troopArray[static_cast<size_t>(fPosIndex)] = nullptr;
    --CurStrength;
}

// Expects non-null troops and a current slot table with at least count entries. Ownership does not
// move with the troops: ownedTroops is left as it is.
void Formation::SubFormation::AssignTroops(Troop* const* troops, int32_t count) {
    troopArray.assign(troops, troops + count);
    CurStrength = count;
    for (int32_t j = 0; j < count; ++j) {
        Troop* troop = troops[j];
        troop->UpdateBindingSubAndFPosIndex(this, j);
        WarPos slot = (*curFPosList)[j];
        if (j == 0) {
            RealStrengthRect =
                WarRect(troop->CurPos.Row, troop->CurPos.Col, troop->CurPos.Row, troop->CurPos.Col);
            ActiveFPosLocalRect = WarRect(slot.Row, slot.Col, slot.Row, slot.Col);
        } else {
            RealStrengthRect.Expand(troop->CurPos);
            ActiveFPosLocalRect.Expand(slot);
        }
    }
}

void Formation::SubFormation::UpdateTroopsOnTick(int32_t tick) {
    // With nobody left the rectangles keep their last values; the candidate list is emptied
    // because no troop can pick from it.
    if (CurStrength == 0) {
        targetEnemyCandidates.Clear();
        return;
    }
    bool first = true;
    for (size_t i = 0; i < troopArray.size(); ++i) {
        Troop* troop = troopArray[i];
        // Slot 0 may be dead, so the first living troop starts the rectangles, whichever slot it
        // holds.
        if (!troop) continue;
        troop->Update_OnTick(tick);
        WarPos slot = (*curFPosList)[static_cast<int32_t>(i)];
        if (first) {
            RealStrengthRect =
                WarRect(troop->CurPos.Row, troop->CurPos.Col, troop->CurPos.Row, troop->CurPos.Col);
            ActiveFPosLocalRect = WarRect(slot.Row, slot.Col, slot.Row, slot.Col);
            first = false;
        } else {
            RealStrengthRect.Expand(troop->CurPos);
            ActiveFPosLocalRect.Expand(slot);
        }
    }
    if (expectedATKRange > 2) {
        // Below the threshold the list grows by searching; from the threshold on it is pruned
        // until it drops below again.
        if (targetEnemyCandidates.size < expectedMaxCandidatesCount)
            SearchTargetEnemyCandidates();
        else
            ReviewTargetEnemyCandidates();
    }
}

bool Formation::SubFormation::IsWithinReach(const WarRect& rect) const {
    return WarRect::CalDistBetweenTowRect(rect, RealStrengthRect) <= expectedATKRange;
}

bool Formation::SubFormation::IsWithinReach(WarPos pos) const {
    return WarRect::CalDistBetweenRectAndPos(RealStrengthRect, pos) <= expectedATKRange;
}

void Formation::SubFormation::SearchTargetEnemyCandidates() {
    Formation* enemy = checkingEnemyFormation;
    // The scan of an enemy formation continues across calls while that formation lives, is within
    // reach and has sub-formations left to look at.
    bool keepScanning = enemy && !enemy->IsEnd() && checkingEnemySubIndex < enemy->subFormations.size &&
                        IsWithinReach(enemy->RealStrengthRect);
    if (!keepScanning) {
        Formation* previous = checkingEnemyFormation;
        checkingEnemySubIndex = 0;
        checkingEnemyFormation = nullptr;
        const auto& enemies =
            BossFormation->formationManager->GetEnemyFormationList(BossFormation->IsPlayer());
        int32_t count = enemies.size;
        for (int32_t attempt = 0; attempt < count; ++attempt) {
            // Draws may repeat, so a call can miss a reachable formation and leave it to a later
            // one. The formation just scanned is excluded once: with a single enemy, the call
            // after a finished scan finds nothing and clears the choice, and the next may pick it
            // again.
            Formation* candidate = enemies[core::MyRandom::Range(0, count - 1)];
            if (!candidate->IsEnd() && candidate != previous && IsWithinReach(candidate->RealStrengthRect)) {
                checkingEnemyFormation = candidate;
                break;
            }
        }
        if (!checkingEnemyFormation) return;
        enemy = checkingEnemyFormation;
    }
    WarBase* enemyCommander = enemy->WB();
    if (enemyCommander->IsDead()) {
        checkingEnemyFormation = nullptr;
        return;
    }
    // This runs on every call that continues the same formation, so a commander within reach can
    // be listed several times.
    if (IsWithinReach(enemyCommander->CurPos)) targetEnemyCandidates.Add(enemyCommander);
    int32_t budget = 1;
    while (budget < MAX_CHECK_CANDIDATE_COUNT_PER_TIME) {
        if (checkingEnemySubIndex >= enemy->subFormations.size) return;
        SubFormation* enemySub = enemy->subFormations[checkingEnemySubIndex];
        if (IsWithinReach(enemySub->RealStrengthRect)) {
            for (Troop* troop : enemySub->troopArray)
                if (troop && IsWithinReach(troop->CurPos)) targetEnemyCandidates.Add(troop);
            // The cost is the array length, empty slots included; sub-formations out of reach cost
            // nothing. Starting at 1 with arrays of 20, the budget goes 21, 41, 61 and the scan
            // stops after three.
            budget += static_cast<int32_t>(enemySub->troopArray.size());
        }
        ++checkingEnemySubIndex;
    }
}

void Formation::SubFormation::ReviewTargetEnemyCandidates() {
    int32_t count = targetEnemyCandidates.size;
    if (count == 0) return;
    // A random start spreads the pruning over the list. With 120 entries and a start at 80,
    // entries 80 down to 31 are checked; a start at 10 checks 11.
    int32_t index = core::MyRandom::Range(0, count - 1);
    for (int32_t looked = 0; looked < MAX_CHECK_CANDIDATE_COUNT_PER_TIME && index >= 0; ++looked, --index) {
        IAttackableItem* item = targetEnemyCandidates[index];
        // Removal moves the last entry into this place. Walking downwards keeps that safe, as the
        // moved entry comes from above and the entries still to be visited do not shift.
        if (item->IsEnd() || !IsWithinReach(item->CurWarPos())) targetEnemyCandidates.FastRemoveAt(index);
    }
}

void Formation::SubFormation::TryToGetBestATKTargetForUnit(IAttackableItem*& curFocusAttackableItem,
                                                           WarPos curPos, int32_t curFocusDist) {
    if (targetEnemyCandidates.size == 0) return;
    for (int32_t looked = 0;
         looked < WarUtils::MAX_CHECK_ATK_ITEMS_COUNT_PER_TIME && targetEnemyCandidates.size > 0; ++looked) {
        // The position is kept between calls and shared by the troops, while the list may have
        // shrunk since, so it wraps to the start.
        if (checkingEnemyCandidiateIndex >= targetEnemyCandidates.size) checkingEnemyCandidiateIndex = 0;
        IAttackableItem* item = targetEnemyCandidates[checkingEnemyCandidiateIndex];
        if (item->IsEnd()) {
            targetEnemyCandidates.FastRemoveAt(checkingEnemyCandidiateIndex);
            // Cancels the increment below, so the entry moved into the gap is looked at next: a
            // dead entry at 3 of 10 is replaced by entry 9, and 3 is read again.
            --checkingEnemyCandidiateIndex;
        } else {
            int32_t dist = WarScene::CalSceneDistance(item->CurWarPos(), curPos);
            // Takes the first improvement, not the nearest of all. With a focus at distance 5, a
            // candidate at 4 replaces it and one at 5 does not. Returning without advancing lets
            // the next troop start from this same candidate.
            if (dist < curFocusDist || (dist == curFocusDist && !curFocusAttackableItem)) {
                curFocusAttackableItem = item;
                return;
            }
        }
        ++checkingEnemyCandidiateIndex;
    }
}

}  // namespace battle
