#pragma once
// Drives one computer-controlled formation: picks its target through the side AI, classifies the
// fight against it, chooses the shape that suits it and issues, through the formation's command
// item, exactly the commands a player could (attack, move, change shape); it never moves units.
// Made and owned by a GlobalAI, which advances it once per battle tick; the side AI makes its
// groups idle while the battle loads and starts one on a formation with Begin, so that a group
// made mid-battle allocates nothing. Nothing may use it after the side AI's Release. Every random
// draw is on the engine's decision stream. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>

#include "core/FSMMachine_TM.h"
#include "core/FSMState.h"

namespace battle {
class Formation;
class PlayerItem_Formation;
}  // namespace battle
namespace data {
class TroopData;
}

namespace ai {

class FormationAIData;
class GlobalAI;

class GroupAI {
public:
    // Own kinds and target kinds, as the shape marks index them.
    static constexpr int32_t ATK_KIND_LR = 0;
    static constexpr int32_t ATK_KIND_MELEE = 1;
    // A troop whose reach is below this fights hand to hand.
    static constexpr int32_t MELEE_RANGE_LIMIT = 3;

    // An idle group: ended, driving nothing, until Begin. Builds its handler table, the only
    // storage a group needs.
    explicit GroupAI(GlobalAI& globalAI);
    // A group started on `mainFor` at once (Begin's rules).
    GroupAI(GlobalAI& globalAI, battle::Formation* mainFor);
    GroupAI(const GroupAI&) = delete;
    GroupAI& operator=(const GroupAI&) = delete;

    // Starts this group afresh on `mainFor`, as a newly made group would be, in the massing state.
    // `mainFor` must have a troop record and a command item in the side AI's item manager; when
    // it has not, this throws and the group is left as it was. Only an ended group may begin, and
    // not from inside its own handlers.
    void Begin(battle::Formation* mainFor);

    // The current state's per-tick handler.
    void Update_PerTick(int32_t tick);
    void End();

    battle::Formation* MainFor() const { return mainFor; }
    battle::Formation* Target() const { return targetFor; }
    bool IsEnd() const { return fsmMachine->State() == core::FSMState::FOR_AI_END; }
    core::FSMState State() const { return fsmMachine->State(); }

    // The four decisions of the per-tick handlers, each behind its own throttle. Exposed so the
    // side AI's tests can drive one decision at a time; the game reaches them through
    // Update_PerTick only.
    void TryToUpdateTargetFor(int32_t tick);
    // True when it changed the state or ended the group.
    bool TryToUpdateFightStatus(int32_t tick);
    void TryToUpdateMovement(int32_t tick);
    // True when it ordered a shape change.
    bool TryToUpdateFormation();

    // How far a formation strikes: its troops' level-0 reach while it has troops, else its
    // commander's.
    static int32_t GetReach(const battle::Formation& formation);

    GlobalAI* globalAI;
    battle::Formation* mainFor = nullptr;
    battle::PlayerItem_Formation* mainForItem = nullptr;
    const data::TroopData* mainTroopData = nullptr;
    float awayFactor = 0.0f;
    float lauchATKFactor = 0.0f;
    float targetOnEnemyCMDFactor = 0.0f;
    int32_t chForUrgeFactor = 0;
    battle::Formation* targetFor = nullptr;
    const FormationAIData* curForAIData = nullptr;
    int32_t nextUpdateFightStatusTick = -1;
    int32_t nextUpdateMovementTick = 0;
    int32_t nextUpdateTargetTick = -1;
    int32_t finishedMassingTick = 0;
    // Held in place: Begin builds a fresh machine over the same tables without allocating.
    std::optional<core::FSMMachine_TM> fsmMachine;

private:
    // The machine over the shared tables and this group's handlers, in `initState`.
    void StartStateMachine(core::FSMState initState);
    void Massing_UpdatePerTick(int32_t tick);
    void Normal_UpdatePerTick(int32_t tick);
    void HoldOrDef_UpdatePerTick(int32_t tick);

    // The main formation's speed: ticks to cross one cell.
    int32_t TicksPerGrid() const;
    bool HasLiveTarget() const;
    int32_t CalShapeMark(const FormationAIData& record, int32_t ownKind, int32_t targetKind,
                         int32_t direction, bool kill) const;

    // The per-tick handlers bound to this group, made once with it.
    std::shared_ptr<const core::StateFuncDict_TM> perTickFuncs;
};

}  // namespace ai
