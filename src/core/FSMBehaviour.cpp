/*
 * Gives a component a state machine whose tables and first state come from overridable hooks.
 * OnCreate builds the machine, and updates, events and state queries then pass through Machine(),
 * which throws std::logic_error if that has not happened yet.
 */
#include "core/FSMBehaviour.h"

#include <stdexcept>

namespace core {

void FSMBehaviour::OnCreate() {
    InitFSMMachine();
}

void FSMBehaviour::Update() {
    Machine().Update();
}

FSMState FSMBehaviour::State() const {
    return Machine().State();
}
void FSMBehaviour::OnEvent(FSMEvent fsmEvent) {
    Machine().OnEvent(fsmEvent);
}
bool FSMBehaviour::CheckEvent(FSMEvent nextEvent) const {
    return Machine().CheckEvent(nextEvent);
}

// By default the tables stay empty and the machine starts in NORMAL, so a subclass overrides only
// the hooks it needs.
void FSMBehaviour::InitFiniteStateMachine(StateEventDict&) {}
void FSMBehaviour::InitStateFunc(StateFuncDict&, StateFuncDict&, StateFuncDict&) {}
FSMState FSMBehaviour::GetInitFSMState() {
    return FSMState::NORMAL;
}

void FSMBehaviour::InitFSMMachine() {
    auto events = std::make_shared<StateEventDict>();
    auto start = std::make_shared<StateFuncDict>();
    auto update = std::make_shared<StateFuncDict>();
    auto end = std::make_shared<StateFuncDict>();
    // The hooks fill the tables before the machine receives them. This cannot move to the
    // constructor, where virtual calls do not reach a subclass's overrides.
    InitFiniteStateMachine(*events);
    InitStateFunc(*start, *update, *end);
    FSMState initState = GetInitFSMState();
    fsmMachine = std::make_unique<FSMMachine>(events, start, update, end, initState);
}

FSMMachine& FSMBehaviour::Machine() const {
    if (!fsmMachine) throw std::logic_error("FSMBehaviour: used before its creation hook built the machine");
    return *fsmMachine;
}

}  // namespace core
