#pragma once
// A table-driven state machine: it changes state only when the current state's row names the
// event it is sent, running the old state's end handler and then the new state's start handler.
// The owner keeps the machine and calls Update once per frame. Handlers may send events to the
// same machine (nested transitions complete before the outer OnEvent returns); an end handler
// must not, and no handler may replace its own table entry while it runs.
#include <memory>
#include <string_view>

#include "core/FSMTables.h"

namespace core {

class FSMMachine {
public:
    // Runs the start handler of `initState` before returning.
    FSMMachine(std::shared_ptr<const StateEventDict> stateEventDict,
               std::shared_ptr<const StateFuncDict> stateStartFuncDict,
               std::shared_ptr<const StateFuncDict> stateUpdateFuncDict,
               std::shared_ptr<const StateFuncDict> stateEndFuncDict, FSMState initState);
    virtual ~FSMMachine() = default;
    FSMMachine(const FSMMachine&) = delete;
    FSMMachine& operator=(const FSMMachine&) = delete;

    FSMState State() const { return curState; }
    FSMState NextState() const { return nextState; }

    // The per-frame update: the current state's update handler.
    void Update();
    // False, with nothing run, when the current state's row does not name the event. Otherwise
    // the end handler of the current state, then the state changes, then the new start handler.
    // A transition to the same state runs both handlers too.
    bool OnEvent(FSMEvent fsmEvent);
    bool CheckEvent(FSMEvent fsmEvent) const;

protected:
    // For derived machines that must finish their own construction before the first handler:
    // they call RunInitialStart themselves.
    struct DeferStart {};
    FSMMachine(std::shared_ptr<const StateEventDict> stateEventDict,
               std::shared_ptr<const StateFuncDict> stateStartFuncDict,
               std::shared_ptr<const StateFuncDict> stateUpdateFuncDict,
               std::shared_ptr<const StateFuncDict> stateEndFuncDict, FSMState initState, DeferStart);
    void RunInitialStart();

    const StateEventRow& Row(FSMState state) const;
    static void Run(const StateFuncDict& dict, FSMState state, std::string_view role);

    FSMState curState;
    FSMState nextState;

private:
    std::shared_ptr<const StateEventDict> stateEventDict;
    std::shared_ptr<const StateFuncDict> mStateStartFuncDict;
    std::shared_ptr<const StateFuncDict> mStateUpdateFuncDict;
    std::shared_ptr<const StateFuncDict> mStateEndFuncDict;
};

}  // namespace core
