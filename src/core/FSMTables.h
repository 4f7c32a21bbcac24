#pragma once
// The tables a state machine is built from: one transition row per state and one handler per
// state in each handler table. The owner fills them once and shares them with its machine
// through shared pointers; the machine reads them on every event and update, never copies them.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "core/FSMEvent.h"
#include "core/FSMState.h"

namespace core {

// An empty function is a handler that does nothing; a missing entry is a programming error.
using StateFunc = std::function<void()>;
using StateFunc_TM = std::function<void(int32_t tick)>;

using StateEventRow = std::unordered_map<FSMEvent, FSMState>;
using StateEventDict = std::unordered_map<FSMState, StateEventRow>;
using StateFuncDict = std::unordered_map<FSMState, StateFunc>;
using StateFuncDict_TM = std::unordered_map<FSMState, StateFunc_TM>;

}  // namespace core
