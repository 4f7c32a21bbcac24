/*
 * Runs one formation through a state machine whose states name the kind of fight it is in. Once
 * massing is over, a tick goes through the decisions in a fixed order: the target, then the fight
 * state judged against that target, then a move or attack order if the state stayed the same.
 * Choosing a target also sets the strength limits that the state check uses and may order a new
 * shape, which in turn pushes back the next movement. Each decision keeps its own next-due tick,
 * and Begin resets them all.
 */
#include "ai/GroupAI.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "ai/AIRandom.h"
#include "ai/FormationAIData.h"
#include "ai/FormationAIDataManager.h"
#include "ai/GlobalAI.h"
#include "battle/Formation.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerItem_Formation.h"
#include "battle/TickManager.h"
#include "battle/WarBase.h"
#include "battle/WarUtils.h"
#include "core/grid/WarRect.h"
#include "data/EnumNames.h"
#include "data/TroopsManager.h"

namespace ai {

using battle::Formation;
using core::FSMEvent;
using core::FSMState;
using core::WarPos;
using core::WarRect;

namespace {

// Half to even, as every rounded AI delay is.
int32_t RoundToEven(float value) {
    // nearbyint follows the current rounding mode, so ties go to even only under the default one:
    // 2.5 becomes 2 and 7.5 becomes 8.
    return static_cast<int32_t>(std::nearbyint(value));
}

// Reduces a whole offset to its direction: -7 becomes -1, and 0 stays 0.
int32_t Clamp1(int32_t value) {
    return std::clamp(value, -1, 1);
}

bool IsLive(const Formation* formation) {
    return formation != nullptr && !formation->IsEnd();
}

// Every fight state leaves for the others on their events; the one naming itself is missing,
// so firing it changes nothing.
std::shared_ptr<const core::StateEventDict> FightEvents() {
    // Built on the first call and shared by all groups from then on, so it must hold nothing that
    // belongs to one group.
    static const std::shared_ptr<const core::StateEventDict> events = [] {
        struct Pair {
            FSMEvent event;
            FSMState state;
        };
        const Pair pairs[] = {
            {FSMEvent::FOR_AI_CLOSE, FSMState::FOR_AI_CLOSING},
            {FSMEvent::FOR_AI_FIGHT_TOUCH, FSMState::FOR_AI_FIGHT_TOUCH},
            {FSMEvent::FOR_AI_FIGHT_MELEE, FSMState::FOR_AI_FIGHT_MELEE},
            {FSMEvent::FOR_AI_FIGHT_INTENSIVE, FSMState::FOR_AI_FIGHT_INTENSIVE},
            {FSMEvent::FOR_AI_FIGHT_AWAY, FSMState::FOR_AI_FIGHT_AWAY},
            {FSMEvent::FOR_AI_HOLD_OR_DEF, FSMState::FOR_AI_HOLD_OR_DEF},
            {FSMEvent::FOR_AI_END, FSMState::FOR_AI_END},
        };
        auto dict = std::make_shared<core::StateEventDict>();
        const FSMState fightStates[] = {FSMState::FOR_AI_MASSING,         FSMState::FOR_AI_CLOSING,
                                        FSMState::FOR_AI_FIGHT_TOUCH,     FSMState::FOR_AI_FIGHT_MELEE,
                                        FSMState::FOR_AI_FIGHT_INTENSIVE, FSMState::FOR_AI_FIGHT_AWAY,
                                        FSMState::FOR_AI_HOLD_OR_DEF};
        // No event leads to massing, so a group enters it only through Begin. The end state gets
        // an empty row, so no event leads out of it either.
        for (FSMState from : fightStates) {
            core::StateEventRow row;
            for (const Pair& pair : pairs)
                if (pair.state != from) row[pair.event] = pair.state;
            (*dict)[from] = row;
        }
        (*dict)[FSMState::FOR_AI_END] = {};
        return dict;
    }();
    return events;
}

// No group state has a start, per-frame or end handler.
std::shared_ptr<const core::StateFuncDict> NoHandlers();

constexpr FSMState ALL_STATES[] = {FSMState::FOR_AI_MASSING,         FSMState::FOR_AI_CLOSING,
                                   FSMState::FOR_AI_FIGHT_TOUCH,     FSMState::FOR_AI_FIGHT_MELEE,
                                   FSMState::FOR_AI_FIGHT_INTENSIVE, FSMState::FOR_AI_FIGHT_AWAY,
                                   FSMState::FOR_AI_HOLD_OR_DEF,     FSMState::FOR_AI_END};

std::shared_ptr<const core::StateFuncDict> NoHandlers() {
    static const std::shared_ptr<const core::StateFuncDict> handlers = [] {
        auto dict = std::make_shared<core::StateFuncDict>();
        for (FSMState state : ALL_STATES) (*dict)[state] = nullptr;
        return dict;
    }();
    return handlers;
}

}  // namespace

// The handlers capture this, so a group must stay at one address for its whole life. The end state
// gets no handler.
GroupAI::GroupAI(GlobalAI& globalAI) : globalAI(&globalAI) {
    auto perTick = std::make_shared<core::StateFuncDict_TM>();
    (*perTick)[FSMState::FOR_AI_MASSING] = [this](int32_t tick) { Massing_UpdatePerTick(tick); };
    for (FSMState state :
         {FSMState::FOR_AI_CLOSING, FSMState::FOR_AI_FIGHT_TOUCH, FSMState::FOR_AI_FIGHT_MELEE,
          FSMState::FOR_AI_FIGHT_INTENSIVE, FSMState::FOR_AI_FIGHT_AWAY})
        (*perTick)[state] = [this](int32_t tick) { Normal_UpdatePerTick(tick); };
    (*perTick)[FSMState::FOR_AI_HOLD_OR_DEF] = [this](int32_t tick) { HoldOrDef_UpdatePerTick(tick); };
    perTickFuncs = std::move(perTick);
    // IsEnd reads the machine, so one has to exist even in an idle group; starting it ended is
    // what lets Begin accept the group.
    StartStateMachine(FSMState::FOR_AI_END);
}

GroupAI::GroupAI(GlobalAI& globalAI, Formation* mainFor) : GroupAI(globalAI) {
    Begin(mainFor);
}

void GroupAI::Begin(Formation* formation) {
    // All the checks that throw come before the first field is written, which is how a failed
    // Begin leaves the group unchanged.
    if (!IsEnd()) throw std::logic_error("GroupAI::Begin: the group still drives a formation");
    if (formation == nullptr) throw std::invalid_argument("GroupAI: no formation to drive");
    const data::TroopData* troopData =
        data::TroopsManager::Instance().GetTroopDataByType(formation->Data().UnitType);
    if (troopData == nullptr)
        throw std::out_of_range(
            fmt::format("GroupAI: no troop record for {}", data::EnumName(formation->Data().UnitType)));
    battle::PlayerItem_Formation* item = globalAI->Items().GetPlayerItem(formation);
    if (item == nullptr)
        throw std::out_of_range(fmt::format("GroupAI: the formation of {} has no command item",
                                            data::EnumName(formation->Data().WBType)));

    // Every field as a newly made group has it; the draws in the order they always were.
    mainFor = formation;
    mainTroopData = troopData;
    mainForItem = item;
    awayFactor = 0.0f;
    lauchATKFactor = 0.0f;
    targetFor = nullptr;
    curForAIData = nullptr;

    const int32_t now = globalAI->Ticks().CurTick();
    // Reads mainTroopData, so it has to follow the assignment above.
    const int32_t ticksPerGrid = TicksPerGrid();
    // A tick of -1 means due at once: the first handler call after massing picks a target and
    // judges the fight without waiting.
    nextUpdateFightStatusTick = -1;
    nextUpdateMovementTick = now + ticksPerGrid * AIRandom::RandInt(0, mainFor->CurActiveFPosRect.GetRange());
    nextUpdateTargetTick = -1;
    finishedMassingTick = now + AIRandom::RandInt(0, 10);

    // Finds the shape the formation already stands in. If no record matches, curForAIData stays
    // null and the first shape choice has no current mark to beat.
    const auto& manager = FormationAIDataManager::Instance();
    for (data::FormationAIGroupType type : manager.GetAIGroupTypeList()) {
        const FormationAIData& record = manager.GetForAIDataByGroupType(type);
        if (record.MainForIndex == mainFor->CurFormationIndex()) {
            curForAIData = &record;
            break;
        }
    }

    // The share of the target's weight above which the shape is chosen with the kill flag. At 0.3
    // against a target of 10, an own weight above 3 is enough.
    targetOnEnemyCMDFactor =
        mainFor->IsLR ? AIRandom::RandFloat(0.2f, 0.5f) : AIRandom::RandFloat(0.3f, 0.6f);
    // Distance from the target's striking zone at which a shape change counts as urgent. A safe
    // distance of 7 gives a draw between 0 and 3.
    chForUrgeFactor = AIRandom::RandInt(0, globalAI->SafeDist() / 2);
    StartStateMachine(FSMState::FOR_AI_MASSING);
}

void GroupAI::StartStateMachine(FSMState initState) {
    // The tables are shared; only the machine's own state and handles are rebuilt, in place.
    const std::shared_ptr<const core::StateFuncDict> none = NoHandlers();
    // This destroys the old machine, so it must not run while one of that machine's handlers is
    // still on the stack.
    fsmMachine.reset();
    fsmMachine.emplace(FightEvents(), none, none, perTickFuncs, none, initState);
}

void GroupAI::Update_PerTick(int32_t tick) {
    fsmMachine->Update_PerTick(tick);
}

// Harmless on a group that has already ended, since the end state has no events.
void GroupAI::End() {
    fsmMachine->OnEvent(FSMEvent::FOR_AI_END);
}

int32_t GroupAI::GetReach(const Formation& formation) {
    if (formation.CurUnitStrength > 0) return formation.TroopKind().BaseAttrForLevel[0].AttackRange;
    return formation.WB()->AttackRange();
}

int32_t GroupAI::TicksPerGrid() const {
    return mainTroopData->BaseAttrForLevel[0].TicksPerGrid;
}

bool GroupAI::HasLiveTarget() const {
    return IsLive(targetFor);
}

// ---------------------------------------------------------------- per-tick handlers

void GroupAI::Massing_UpdatePerTick(int32_t tick) {
    // Until massing is over the group has no target and gives no orders. The first status check
    // after that fires an event that leaves this state, if only to hold.
    if (tick < finishedMassingTick) return;
    TryToUpdateTargetFor(tick);
    TryToUpdateFightStatus(tick);
}

void GroupAI::Normal_UpdatePerTick(int32_t tick) {
    TryToUpdateTargetFor(tick);
    // After a change of state the movement order waits for a later tick, so it is given under the
    // new state.
    if (!TryToUpdateFightStatus(tick)) TryToUpdateMovement(tick);
}

void GroupAI::HoldOrDef_UpdatePerTick(int32_t tick) {
    TryToUpdateTargetFor(tick);
    // A group holding without a target still has to notice that its own formation is gone, or
    // it would never end.
    if (targetFor != nullptr || !IsLive(mainFor)) TryToUpdateFightStatus(tick);
}

// ---------------------------------------------------------------- decisions

void GroupAI::TryToUpdateTargetFor(int32_t tick) {
    // The wait protects only a live target. Once the target is gone, the search runs again on each
    // call until an enemy is found.
    if (tick < nextUpdateTargetTick && HasLiveTarget()) return;
    const int32_t ticksPerGrid = TicksPerGrid();
    // At 6 ticks per cell, a draw between 18 and 84 ticks.
    nextUpdateTargetTick = tick + AIRandom::RandInt(3 * ticksPerGrid, 14 * ticksPerGrid);

    Formation* newTarget = globalAI->UpdateTarget(mainFor, targetFor);
    // The same target keeps its limits and the shape. A retreating group goes on regardless, so
    // its limits are drawn again from the present weights and it may turn back to the attack.
    if (newTarget == targetFor && State() != FSMState::FOR_AI_FIGHT_AWAY) return;
    if (newTarget == nullptr) {
        // No enemy is left to weigh against: keep no target, so the next status check holds.
        targetFor = nullptr;
        return;
    }

    targetFor = newTarget;
    const float ratio = mainFor->CurFPWeight / targetFor->CurFPWeight;
    float low = 0.5f;
    float high = 0.7f;
    if (mainFor->CurUnitStrength > 0 &&
        mainTroopData->FavoriteTargetList.Contains(targetFor->Data().UnitType)) {
        low = 0.4f;
        high = 0.6f;
    }
    // The ratio cancels out at the moment of choice, so the draw is the share of the present
    // balance that must remain. With weights 6 and 4 and a draw of 0.6 the factor is 1.5 * 0.6 =
    // 0.9, and the group closes while its weight is above 0.9 of the target's. A favourite target
    // draws lower, so the group bears greater losses before it gives up.
    lauchATKFactor = ratio * AIRandom::RandFloat(low, high);
    // At most half the attack limit, so a group stops attacking from afar well before it is weak
    // enough to flee.
    awayFactor = AIRandom::RandFloat(0.0f, lauchATKFactor * 0.5f);
    TryToUpdateFormation();
}

bool GroupAI::TryToUpdateFightStatus(int32_t tick) {
    if (!IsLive(mainFor)) {
        End();
        return true;
    }
    // Holding ignores the throttle, so a group that holds can react as soon as the target comes
    // near or the balance shifts.
    if (tick < nextUpdateFightStatusTick && State() != FSMState::FOR_AI_HOLD_OR_DEF) return false;
    const int32_t shortEdge = mainFor->CurActiveFPosRect.GetShortEdgeLen();
    // With a short edge of 3 and 6 ticks per cell, the next check comes 6 to 24 ticks later.
    nextUpdateFightStatusTick = tick + TicksPerGrid() * AIRandom::RandInt(1, shortEdge + 1);

    FSMEvent event = FSMEvent::FOR_AI_HOLD_OR_DEF;
    if (HasLiveTarget()) {
        const WarRect& main = mainFor->CurActiveFPosRect;
        const WarRect& target = targetFor->CurActiveFPosRect;
        const int32_t targetReach = GetReach(*targetFor);
        WarRect targetReachRect = target;
        targetReachRect.Expand(targetReach, targetReach);
        // Measured to the area the target can strike, not to the target itself, so a long-reaching
        // enemy counts as near from further off.
        const int32_t dist = WarRect::CalDistBetweenTowRect(main, targetReachRect);

        if (dist >= globalAI->SafeDist()) {
            event = mainFor->CurFPWeight > targetFor->CurFPWeight * lauchATKFactor
                        ? FSMEvent::FOR_AI_CLOSE
                        : FSMEvent::FOR_AI_HOLD_OR_DEF;
        } else {
            // Too weak to stay. The flight is not certain: the chance is the target's remaining
            // share of its full weight, so a target at 30 of 40 scares the group off three times
            // in four. Otherwise the fight is judged below as usual.
            if (mainFor->CurFPWeight < targetFor->CurFPWeight * awayFactor) {
                if (State() == FSMState::FOR_AI_FIGHT_AWAY) {
                    // The retreating state has no such event, so nothing changes; returning false
                    // lets the caller go on to the next retreat move.
                    fsmMachine->OnEvent(FSMEvent::FOR_AI_FIGHT_AWAY);
                    return false;
                }
                if (AIRandom::RandUnit() < targetFor->CurFPWeight / targetFor->FullFPWeight)
                    return fsmMachine->OnEvent(FSMEvent::FOR_AI_FIGHT_AWAY);
            }
            const int32_t intersect = WarRect::CalIntersectSizeBetweenTowRect(main, target);
            if (intersect > 0) {
                // Half the smaller area, rounded down: for sizes 20 and 12 it is 6, so an overlap
                // of 5 is melee and one of 6 is intensive.
                const int32_t half = std::min(main.GetSize(), target.GetSize()) / 2;
                event = intersect < half ? FSMEvent::FOR_AI_FIGHT_MELEE : FSMEvent::FOR_AI_FIGHT_INTENSIVE;
            } else if (!mainFor->IsLR) {
                // Melee troops have to overlap the target to fight, so they go on closing even
                // right beside it.
                event = FSMEvent::FOR_AI_CLOSE;
            } else {
                // A shooter stops closing once its own area, widened by its reach, touches the
                // target.
                const int32_t ownReach = GetReach(*mainFor);
                WarRect mainReachRect = main;
                mainReachRect.Expand(ownReach, ownReach);
                event = WarRect::CalDistBetweenTowRect(mainReachRect, target) == 0
                            ? FSMEvent::FOR_AI_FIGHT_TOUCH
                            : FSMEvent::FOR_AI_CLOSE;
            }
        }
    }
    // False when the event names the present state, and the caller then goes on to movement in the
    // same tick.
    return fsmMachine->OnEvent(event);
}

void GroupAI::TryToUpdateMovement(int32_t tick) {
    if (tick < nextUpdateMovementTick || !HasLiveTarget()) return;
    const int32_t ticksPerGrid = TicksPerGrid();
    // Up to three cells' worth of ticks: a draw of 1.25 at 6 ticks per cell gives 7.5, rounded to
    // 8.
    nextUpdateMovementTick =
        tick + RoundToEven(AIRandom::RandFloat(0.0f, 3.0f) * static_cast<float>(ticksPerGrid));

    if (State() == FSMState::FOR_AI_FIGHT_AWAY) {
        const WarPos pos = mainFor->CurPos();
        // Points from the target's commander to this formation, so adding steps of the same sign
        // leads further away.
        const WarPos away = pos - targetFor->WB()->CurPos;
        // With a row offset of -2 and a safe distance of 4, the draw lies between 2 and 5 and the
        // step is that many rows in the negative direction. An offset of 0 gives no step on that
        // axis.
        const int32_t rowStep =
            Clamp1(away.Row) * AIRandom::RandInt(std::abs(away.Row), globalAI->SafeDist() + 1);
        const int32_t colStep =
            Clamp1(away.Col) * AIRandom::RandInt(std::abs(away.Col), globalAI->SafeDist() + 1);
        mainForItem->Order(battle::MoveCommand{mainForItem->ItemId(), pos + WarPos(rowStep, colStep)});
        return;
    }
    // A target without a command item gets no attack order, and the movement wait is spent all the
    // same.
    if (const battle::PlayerItem_Formation* enemy = globalAI->Items().GetPlayerItem(targetFor))
        mainForItem->Order(battle::AttackCommand{mainForItem->ItemId(), enemy->ItemId()});
}

// The record's mark for this match-up plus the troop's own liking for the shape, so a strong
// preference can outweigh a slightly better match.
int32_t GroupAI::CalShapeMark(const FormationAIData& record, int32_t ownKind, int32_t targetKind,
                              int32_t direction, bool kill) const {
    return record.MarkBaseATKType[static_cast<size_t>(ownKind)].CalMark(targetKind, direction, kill) +
           mainTroopData->FormationPref[static_cast<size_t>(record.MainForIndex)];
}

bool GroupAI::TryToUpdateFormation() {
    const int32_t ownKind = mainFor->IsLR ? ATK_KIND_LR : ATK_KIND_MELEE;
    // Without a live target the shape is judged as if against the formation's own kind, in
    // direction 0 and without the kill flag.
    int32_t targetKind = ownKind;
    int32_t direction = 0;
    bool kill = false;
    const bool hasTarget = HasLiveTarget();
    if (hasTarget) {
        // A range of 2 counts as melee, 3 as ranged.
        targetKind = targetFor->TroopKind().BaseAttrForLevel[0].AttackRange < MELEE_RANGE_LIMIT
                         ? ATK_KIND_MELEE
                         : ATK_KIND_LR;
        const int32_t orientation =
            battle::WarUtils::GetOrientationIndex(targetFor->CurPos() - mainFor->CurPos());
        // Direction 0 is toward the enemy's side: left for the player's side, right for the other.
        direction = globalAI->IsPlayer() ? orientation : (orientation + 2) % 4;
        // Strong enough against the target to use the marks meant for the kill case.
        kill = mainFor->CurFPWeight > targetFor->CurFPWeight * targetOnEnemyCMDFactor;
    }

    const auto& manager = FormationAIDataManager::Instance();
    int32_t bestMark = std::numeric_limits<int32_t>::min();
    const FormationAIData* best = nullptr;
    for (data::FormationAIGroupType type : manager.GetAIGroupTypeList()) {
        const FormationAIData& record = manager.GetForAIDataByGroupType(type);
        const int32_t mark = CalShapeMark(record, ownKind, targetKind, direction, kill);
        // A tie is settled by a coin toss against the best so far, so later records are favoured:
        // of three equal marks the last wins half the time, the others a quarter each.
        if (mark > bestMark || (mark == bestMark && AIRandom::RandUnit() < 0.5f)) {
            bestMark = mark;
            best = &record;
        }
    }
    if (best == nullptr || best == curForAIData) return false;
    // The new shape must beat the present one by more than a random margin, which keeps the
    // formation from switching back and forth over small differences. With a present mark of 10
    // and a draw of 2, a best of 12 changes nothing and 13 does.
    if (curForAIData != nullptr &&
        CalShapeMark(*curForAIData, ownKind, targetKind, direction, kill) + AIRandom::RandInt(0, 3) >=
            bestMark)
        return false;

    mainForItem->Order(battle::ChangeFormationCommand{mainForItem->ItemId(), best->MainForIndex});
    // Records the shape as soon as it is ordered, without waiting for the formation to take it.
    curForAIData = best;

    // Movement pauses after a shape change, for a time that grows with the formation's size: a
    // range of 5 gives a draw of 2 to 10 cells' worth of ticks.
    const int32_t range = mainFor->CurActiveFPosRect.GetRange();
    int32_t low = range / 2;
    int32_t high = 2 * range;
    if (hasTarget) {
        const int32_t targetReach = GetReach(*targetFor);
        WarRect targetReachRect = targetFor->CurActiveFPosRect;
        targetReachRect.Expand(targetReach, targetReach);
        // The target can strike here already or very nearly, so the pause is drawn shorter and may
        // almost vanish.
        if (WarRect::CalDistBetweenTowRect(mainFor->CurActiveFPosRect, targetReachRect) <= chForUrgeFactor) {
            low = 0;
            high = range;
        }
    }
    // At least one tick, so the movement step that follows in the same handler gives no order on
    // top of the shape change.
    nextUpdateMovementTick =
        globalAI->Ticks().CurTick() + std::max(1, AIRandom::RandInt(low, high) * TicksPerGrid());
    return true;
}

}  // namespace ai
