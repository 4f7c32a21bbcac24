#pragma once
// A state machine for simulation actors (command items, bullets, group AIs): besides the
// per-frame update it has per-tick handlers, called by the tick processing with the tick number.
// The per-tick table is attached only after the initial state's start handler has run, so that
// handler must not rely on per-tick updates.
#include "core/FSMMachine.h"

namespace core {

class FSMMachine_TM : public FSMMachine {
public:
    FSMMachine_TM(std::shared_ptr<const StateEventDict> stateEventDict,
                  std::shared_ptr<const StateFuncDict> stateStartFuncDict,
                  std::shared_ptr<const StateFuncDict> stateUpdateFuncDict,
                  std::shared_ptr<const StateFuncDict_TM> stateUpdateFuncDict_TM,
                  std::shared_ptr<const StateFuncDict> stateEndFuncDict, FSMState initState);

    // The current state's per-tick handler, if it has one; a state without one does nothing.
    void Update_PerTick(int32_t tick);

private:
    std::shared_ptr<const StateFuncDict_TM> mStateUpdateFuncDict_TM;
};

}  // namespace core
