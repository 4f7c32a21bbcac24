/*
 * Adds a per-tick handler table to the state machine and runs the current state's entry for each
 * tick it is given.
 */
#include "core/FSMMachine_TM.h"

namespace core {

FSMMachine_TM::FSMMachine_TM(std::shared_ptr<const StateEventDict> stateEventDict,
                             std::shared_ptr<const StateFuncDict> stateStartFuncDict,
                             std::shared_ptr<const StateFuncDict> stateUpdateFuncDict,
                             std::shared_ptr<const StateFuncDict_TM> stateUpdateFuncDict_TM,
                             std::shared_ptr<const StateFuncDict> stateEndFuncDict, FSMState initState)
    : FSMMachine(std::move(stateEventDict), std::move(stateStartFuncDict), std::move(stateUpdateFuncDict),
                 std::move(stateEndFuncDict), initState, DeferStart{}) {
    // The per-tick table is still empty while the initial start handler runs.
    RunInitialStart();
    mStateUpdateFuncDict_TM = std::move(stateUpdateFuncDict_TM);
}

// Lenient where the base class throws: with no table, no entry or an empty function the tick is
// ignored. The missing table also covers a call made from the initial start handler.
void FSMMachine_TM::Update_PerTick(int32_t tick) {
    if (!mStateUpdateFuncDict_TM) return;
    auto it = mStateUpdateFuncDict_TM->find(curState);
    if (it != mStateUpdateFuncDict_TM->end() && it->second) it->second(tick);
}

}  // namespace core
