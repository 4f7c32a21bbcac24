/*
 * Drives a state machine from four shared tables: one of transitions and three of handlers for
 * start, update and end. An event is looked up in the current state's row; a match runs the end
 * handler, switches the state, then runs the start handler. An event missing from the row is
 * simply refused, but a state missing from the transition table or from a handler table throws.
 */
#include "core/FSMMachine.h"

#include <fmt/format.h>

#include <stdexcept>

namespace core {
namespace {

// State 103 reads as "WAR_READY (103)"; a value without a name, such as 7, reads as "7".
std::string Describe(FSMState state) {
    std::string_view name = FSMStateName(state);
    return name.empty() ? fmt::format("{}", static_cast<int32_t>(state))
                        : fmt::format("{} ({})", name, static_cast<int32_t>(state));
}

// Called from the member initialisers, so a null table throws before a handler can run.
template <typename Table>
std::shared_ptr<const Table> Required(std::shared_ptr<const Table> table, std::string_view what) {
    if (!table) throw std::invalid_argument(fmt::format("FSMMachine: no {} table", what));
    return table;
}

}  // namespace

FSMMachine::FSMMachine(std::shared_ptr<const StateEventDict> stateEventDict_,
                       std::shared_ptr<const StateFuncDict> stateStartFuncDict,
                       std::shared_ptr<const StateFuncDict> stateUpdateFuncDict,
                       std::shared_ptr<const StateFuncDict> stateEndFuncDict, FSMState initState)
    : FSMMachine(std::move(stateEventDict_), std::move(stateStartFuncDict), std::move(stateUpdateFuncDict),
                 std::move(stateEndFuncDict), initState, DeferStart{}) {
    RunInitialStart();
}

FSMMachine::FSMMachine(std::shared_ptr<const StateEventDict> stateEventDict_,
                       std::shared_ptr<const StateFuncDict> stateStartFuncDict,
                       std::shared_ptr<const StateFuncDict> stateUpdateFuncDict,
                       std::shared_ptr<const StateFuncDict> stateEndFuncDict, FSMState initState, DeferStart)
    : curState(initState),
      nextState(initState),
      stateEventDict(Required(std::move(stateEventDict_), "transition")),
      mStateStartFuncDict(Required(std::move(stateStartFuncDict), "start handler")),
      mStateUpdateFuncDict(Required(std::move(stateUpdateFuncDict), "update handler")),
      mStateEndFuncDict(Required(std::move(stateEndFuncDict), "end handler")) {}

void FSMMachine::RunInitialStart() {
    Run(*mStateStartFuncDict, curState, "start");
}

const StateEventRow& FSMMachine::Row(FSMState state) const {
    auto it = stateEventDict->find(state);
    if (it == stateEventDict->end())
        throw std::out_of_range(
            fmt::format("FSMMachine: state {} has no row in the transition table", Describe(state)));
    return it->second;
}

void FSMMachine::Run(const StateFuncDict& dict, FSMState state, std::string_view role) {
    auto it = dict.find(state);
    if (it == dict.end())
        throw std::out_of_range(fmt::format("FSMMachine: state {} has no {} handler", Describe(state), role));
    // Calling an empty std::function would throw, so an empty entry is skipped here.
    if (it->second) it->second();
}

void FSMMachine::Update() {
    Run(*mStateUpdateFuncDict, curState, "update");
}

bool FSMMachine::OnEvent(FSMEvent fsmEvent) {
    const StateEventRow& row = Row(curState);
    auto it = row.find(fsmEvent);
    if (it == row.end()) return false;
    // Set before the end handler runs, so that handler can read the target from NextState while
    // State still gives the old one.
    nextState = it->second;
    Run(*mStateEndFuncDict, curState, "end");
    curState = nextState;
    // Already the new state: an event sent from this handler is looked up in the new row.
    Run(*mStateStartFuncDict, curState, "start");
    // True means the event was accepted; if the start handler sent further events, the current
    // state may already be past this event's target.
    return true;
}

bool FSMMachine::CheckEvent(FSMEvent fsmEvent) const {
    return Row(curState).contains(fsmEvent);
}

}  // namespace core
