#pragma once
// Base of the scene components that own one state machine (the war lifecycle, every window).
// The machine is built in the creation hook from the overridable Init hooks, and advanced once
// per rendered frame. Subclasses that override OnCreate call this base version first; nothing
// may use State or OnEvent before OnCreate has run.
#include <memory>

#include "core/FSMMachine.h"

namespace core {

class FSMBehaviour {
public:
    virtual ~FSMBehaviour() = default;

    // The creation hook: builds the machine, which runs the initial state's start handler.
    virtual void OnCreate();
    // Once per rendered frame: the machine's per-frame update.
    virtual void Update();

    FSMState State() const;
    void OnEvent(FSMEvent fsmEvent);
    bool CheckEvent(FSMEvent nextEvent) const;

protected:
    virtual void InitFiniteStateMachine(StateEventDict& stateEventDict);
    virtual void InitStateFunc(StateFuncDict& stateStartFuncDict, StateFuncDict& stateUpdateFuncDict,
                               StateFuncDict& stateEndFuncDict);
    virtual FSMState GetInitFSMState();

    void InitFSMMachine();
    FSMMachine& Machine() const;

    std::unique_ptr<FSMMachine> fsmMachine;
};

}  // namespace core
