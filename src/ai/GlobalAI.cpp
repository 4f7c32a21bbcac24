/*
 * Keeps a pool of group AIs for one side of a battle and a list of the busy ones. Each tick first
 * starts at most one pooled group on a formation that has none, then advances the busy groups and
 * drops the ended ones, which makes them free to use again. During its own tick a group calls back
 * into the scoring here, and the scoring reads the same busy list to see who already goes for an
 * enemy. The traits drawn at construction hold for the whole battle.
 */
#include "ai/GlobalAI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/AIRandom.h"
#include "battle/Formation.h"
#include "battle/FormationManager.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerItem_Formation.h"
#include "battle/TickManager.h"
#include "core/grid/WarRect.h"
#include "platform/EngineRandom.h"

namespace ai {

using battle::Formation;
using core::WarRect;

GlobalAI::GlobalAI(bool isPlayer, battle::PlayerItemManager& items, battle::FormationManager& formations,
                   const battle::TickManager& ticks)
    : isPlayer(isPlayer), items(&items), formations(&formations), ticks(&ticks) {
    safeDist = AIRandom::RandInt(1, 8);
    safeDistFactor = AIRandom::RandUnit() * 0.2f;
    favouriteAdv = AIRandom::RandUnit() > 0.5f;
    favouriteFactor = AIRandom::RandUnit() * 0.2f;
    // A draw of 2.5 gives 12.5, which becomes 12 ticks under the default rounding mode.
    nextUpdateGroupsTick =
        ticks.CurTick() + static_cast<int32_t>(std::nearbyint(AIRandom::RandFloat(1.0f, 6.0f) * 5.0f));

    // The formations deploy through their command items during the first ticks: the items say
    // how many each side will have.
    int32_t own = 0;
    int32_t all = 0;
    for (const battle::PlayerItem_Formation* item : items.PlayerItemList()) {
        ++all;
        if (item->IsPlayer() == isPlayer) ++own;
    }
    // Sized for both sides' items together, so the same capacity serves the friendly and the enemy
    // list; with no items it is still 1.
    candidates.Allocate(std::max(all, 1));
    enemies.Allocate(std::max(all, 1));
    Groups.Allocate(std::max(own, 1));
    groupStorage.reserve(static_cast<size_t>(own));
    for (int32_t i = 0; i < own; ++i) groupStorage.push_back(std::make_unique<GroupAI>(*this));
}

GlobalAI::GlobalAI(bool isPlayer)
    : GlobalAI(isPlayer, battle::PlayerItemManager::Instance(), battle::FormationManager::Instance(),
               battle::TickManager::Instance()) {}

GlobalAI::~GlobalAI() = default;

void GlobalAI::Update(int32_t tick) {
    UpdateGroups(tick);
    // Going from last to first, a removal shifts only groups that were already advanced, so none
    // is skipped. A group started just above gets its first tick here.
    for (int32_t i = Groups.size - 1; i >= 0; --i) {
        GroupAI* group = Groups[i];
        group->Update_PerTick(tick);
        // Ordered removal keeps the list in creation order.
        if (group->IsEnd()) Groups.RemoveAt(i);
    }
}

void GlobalAI::UpdateGroups(int32_t tick) {
    if (tick < nextUpdateGroupsTick) return;
    candidates.CopyFrom(formations->GetFriendFormationList(isPlayer));
    for (GroupAI* group : Groups)
        if (!group->IsEnd()) candidates.Remove(group->MainFor());
    // No friendly formation is without a group: look again in 5 to 15 ticks.
    if (candidates.size == 0) {
        nextUpdateGroupsTick =
            tick + static_cast<int32_t>(std::nearbyint(AIRandom::RandFloat(1.0f, 3.0f) * 5.0f));
        return;
    }
    // One group per tick, and the throttle stays spent: the search comes back next tick.
    for (Formation* candidate : candidates) {
        if (candidate->IsEnd()) continue;
        GroupAI& group = IdleGroup();
        // Begin can throw, so the group is listed only once it has succeeded.
        group.Begin(candidate);
        Groups.Add(&group);
        return;
    }
}

GroupAI& GlobalAI::IdleGroup() {
    // An ended group stays in Groups until Update removes it; taking it before that would list it
    // twice.
    for (const std::unique_ptr<GroupAI>& group : groupStorage)
        if (group->IsEnd() && !Groups.Contains(group.get())) return *group;
    groupStorage.push_back(std::make_unique<GroupAI>(*this));
    return *groupStorage.back();
}

// A shooter at 9 ticks per cell gets max(1, 4) * 0.5 + 1 = 3; at 6 ticks or fewer it gets 1.5.
float GlobalAI::CalDistARFactor(bool isLR, int32_t ticksPerGrid) {
    if (!isLR) return 1.0f;
    return static_cast<float>(std::max(1, ticksPerGrid - 5)) * 0.5f + 1.0f;
}

Formation* GlobalAI::UpdateTarget(Formation* mainFormation, Formation* curTarget) {
    enemies.CopyFrom(formations->GetEnemyFormationList(isPlayer));
    // Only a strictly higher score wins below, so the first of several equals stays. Shuffling
    // makes that choice random, and doing it on the copy leaves the manager's list in its order.
    enemies.Shuffle_EngineRandomMath(platform::EngineRandom::Decisions());

    const data::TroopData& troopData = mainFormation->TroopKind();
    const auto& favouriteTargetList = troopData.FavoriteTargetList;
    const int32_t ticksPerGrid = troopData.BaseAttrForLevel[0].TicksPerGrid;
    const float distARFactor = CalDistARFactor(mainFormation->IsLR, ticksPerGrid);
    // Drawn once per call, so that all enemies are held to the same crowding limit.
    const float surroundFactor = AIRandom::RandFloat(1.0f, 2.5f);

    Formation* best = nullptr;
    float bestScore = std::numeric_limits<float>::lowest();
    if (curTarget != nullptr && !curTarget->IsEnd()) {
        best = curTarget;
        bestScore =
            CalTargetMark(*mainFormation, *curTarget, distARFactor, favouriteTargetList, surroundFactor);
    }
    for (Formation* enemy : enemies) {
        if (enemy->IsEnd()) continue;
        const float score =
            CalTargetMark(*mainFormation, *enemy, distARFactor, favouriteTargetList, surroundFactor);
        if (score > bestScore) {
            bestScore = score;
            best = enemy;
        }
    }
    return best;
}

float GlobalAI::CalTargetMark(const Formation& mainFormation, const Formation& target, float distARFactor,
                              const core::MFList<data::TroopType>& favouriteTargetList,
                              float surroundFactor) const {
    const int32_t dist =
        core::WarRect::CalDistBetweenTowRect(mainFormation.CurActiveFPosRect, target.CurActiveFPosRect);
    float score = mainFormation.CurFPWeight - target.CurFPWeight;
    // With safeDistFactor 0.1, safeDist 4, a distance of 10 and distARFactor 1.5 this adds 0.1 *
    // -6 * 1.5 = -0.9. The clamp keeps distance from moving the score by more than 1 either way.
    score += std::clamp(safeDistFactor * static_cast<float>(safeDist - dist) * distARFactor, -1.0f, 1.0f);
    if (mainFormation.CurUnitStrength > 0 && favouriteAdv &&
        favouriteTargetList.Contains(target.Data().UnitType))
        score += favouriteFactor;

    // Attackers already on the target, this one left out: past the surround factor it is crowded.
    float attackers = 0.0f;
    for (const GroupAI* group : Groups)
        if (group->Target() == &target && group->MainFor() != &mainFormation)
            attackers += group->MainFor()->CurFPWeight;
    // Attackers weighing 6 on a target of 3 give 2: a surround factor of 1.5 takes 2 off the
    // score, one of 2.2 takes nothing.
    const float crowding = attackers / target.CurFPWeight;
    if (crowding > surroundFactor) score -= crowding;
    return score;
}

// The list of plain pointers goes before the storage that owns the groups.
void GlobalAI::Release() {
    Groups.Release();
    groupStorage.clear();
    candidates.Release();
    enemies.Release();
}

}  // namespace ai
