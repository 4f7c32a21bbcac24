/*
 * Walks the formations in the manager's list order and mixes chosen fields into one running 64-bit
 * hash. Take and TakeFormations start from the same value and share the helpers, but the first
 * goes down to every troop slot while the second stops at strength and rectangle, so their results
 * cannot be compared with each other. Adding, dropping or reordering a mixed value changes the
 * digest of an unchanged battle.
 */
#include "battle/WarStateDigest.h"

#include "battle/Formation.h"
#include "battle/FormationManager.h"
#include "battle/SubFormation.h"
#include "battle/Troop.h"
#include "battle/WarBase.h"
#include "core/MyRandom.h"

namespace battle {
namespace {

// Xor followed by multiply makes the result depend on order, so row 3, column 4 mixes differently
// from row 4, column 3.
void Mix(uint64_t& hash, int64_t value) {
    hash ^= static_cast<uint64_t>(value);
    hash *= 1099511628211ull;
}

void MixUnit(uint64_t& hash, const WarUnit& unit) {
    Mix(hash, unit.CurPos.Row);
    Mix(hash, unit.CurPos.Col);
    Mix(hash, unit.stepPos.Row);
    Mix(hash, unit.stepPos.Col);
    Mix(hash, unit.dynamicAttr.Live);
    Mix(hash, unit.nextAttackTick);
    // Each flag has its own bit, so combinations stay distinct: dead and moving gives 3, moving
    // and knocked 6.
    Mix(hash, (unit.isDead ? 1 : 0) | (unit.isMoving ? 2 : 0) | (unit.isBeingKnocked ? 4 : 0));
}

void MixPos(uint64_t& hash, core::WarPos pos) {
    Mix(hash, pos.Row);
    Mix(hash, pos.Col);
}

// What a command changes at once: the shape, the targets and the step planning's clock.
void MixOrders(uint64_t& hash, const Formation& formation, const core::MFList<Formation*>& formations) {
    Mix(hash, formation.CurFormationIndex());
    MixPos(hash, formation.expectedTargetPos);
    MixPos(hash, formation.TargetPos);
    MixPos(hash, formation.StepTargetPos);
    Mix(hash, formation.nextUpdateStepTargetPosTick);
    // The enemy goes in as its list index, since an address would differ between runs; -1 means no
    // target in the list.
    int32_t enemy = -1;
    for (int32_t i = 0; i < formations.size; ++i)
        if (formations[i] == formation.expectedTargetEnemy) enemy = i;
    Mix(hash, enemy);
}

}  // namespace

uint64_t WarStateDigest::TakeFormations() {
    uint64_t hash = 1469598103934665603ull;
    const auto& formations = FormationManager::Instance().formationsList;
    for (const Formation* formation : formations) {
        Mix(hash, formation->IsEnd() ? 1 : 0);
        MixOrders(hash, *formation, formations);
        if (formation->WB() != nullptr) MixUnit(hash, *formation->WB());
        Mix(hash, formation->CurUnitStrength);
        MixPos(hash, {formation->CurActiveFPosRect.MinRow, formation->CurActiveFPosRect.MinCol});
        MixPos(hash, {formation->CurActiveFPosRect.MaxRow, formation->CurActiveFPosRect.MaxCol});
    }
    Mix(hash, core::MyRandom::Index());
    return hash;
}

uint64_t WarStateDigest::Take() {
    uint64_t hash = 1469598103934665603ull;
    const auto& formations = FormationManager::Instance().formationsList;
    for (const Formation* formation : formations) {
        Mix(hash, formation->IsEnd() ? 1 : 0);
        MixOrders(hash, *formation, formations);
        if (formation->WB() != nullptr) MixUnit(hash, *formation->WB());
        for (const auto* sub : formation->subFormations)
            for (const Troop* troop : sub->troopArray) {
                // An empty slot still mixes a 0, which keeps the position of a gap in the digest.
                Mix(hash, troop != nullptr ? 1 : 0);
                if (troop != nullptr) MixUnit(hash, *troop);
            }
    }
    Mix(hash, core::MyRandom::Index());
    return hash;
}

}  // namespace battle
