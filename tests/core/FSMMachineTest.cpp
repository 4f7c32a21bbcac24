/*
 * Drives a state machine built from shared tables, which list the accepted events and the start,
 * update, per-tick and end handlers of each state, and checks which handlers run and in what
 * order. The fixture fills the tables with handlers that write to a log. A test may alter the
 * tables, calls Build, sends events or updates, and compares the log with the expected sequence.
 * Construction already runs the initial start handler, so tests interested only in later steps
 * clear the log after Build. The last cases cover a component that creates its machine from
 * overridable hooks, and the state names and numbers.
 */
#include "core/FSMMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FSMBehaviour.h"
#include "core/FSMMachine_TM.h"

namespace core {
namespace {

using S = FSMState;
using E = FSMEvent;

// A three-state machine READY -> DEPLOYED -> END (final) whose handlers log what ran, with
// hooks that let a handler send an event to its own machine.
class FSMMachineTest : public ::testing::Test {
protected:
    // The handlers capture the fixture and a copy of the state name, and look up the log, hooks
    // and machine only when they run. A test can therefore set onStart or onUpdate at any time
    // before the handler is due.
    FSMMachineTest() {
        (*events)[S::ITEM_READY] = {{E::ITEM_DEPLOY, S::ITEM_DEPLOYED}, {E::ITEM_END, S::ITEM_END}};
        (*events)[S::ITEM_DEPLOYED] = {{E::ITEM_END, S::ITEM_END}, {E::ITEM_DEPLOY, S::ITEM_DEPLOYED}};
        (*events)[S::ITEM_END] = {};
        for (S s : {S::ITEM_READY, S::ITEM_DEPLOYED, S::ITEM_END}) {
            std::string n(FSMStateName(s));
            (*start)[s] = [this, n] {
                // While the constructor runs the initial start handler, make_unique has not
                // returned and the pointer is still null, so the state cannot be asked for yet.
                std::string now = machine ? std::string(FSMStateName(machine->State())) : "construction";
                log.push_back("start " + n + " in " + now);
                // The hook runs after the log entry, so whatever a nested event logs appears
                // behind the entry of the handler that sent it.
                if (onStart) onStart(n);
            };
            (*update)[s] = [this, n] {
                log.push_back("update " + n);
                if (onUpdate) onUpdate(n);
            };
            (*end)[s] = [this, n] { log.push_back("end " + n); };
        }
        (*perTick)[S::ITEM_DEPLOYED] = [this](int32_t tick) {
            log.push_back("tick " + std::to_string(tick));
        };
    }

    // Replaces the machine using the current tables. The log is cleared before construction, not
    // after it, so the entry of the initial start handler remains for tests that want to see it.
    void Build(S init = S::ITEM_READY) {
        log.clear();
        // The old machine must go first: otherwise a start handler run by the new constructor
        // would find the old one through the pointer and log its state.
        machine.reset();
        machine = std::make_unique<FSMMachine_TM>(events, start, update, perTick, end, init);
    }

    // The machine gets these same table objects, so a test can go on editing them after Build and
    // the machine will see the change.
    std::shared_ptr<StateEventDict> events = std::make_shared<StateEventDict>();
    std::shared_ptr<StateFuncDict> start = std::make_shared<StateFuncDict>();
    std::shared_ptr<StateFuncDict> update = std::make_shared<StateFuncDict>();
    std::shared_ptr<StateFuncDict> end = std::make_shared<StateFuncDict>();
    std::shared_ptr<StateFuncDict_TM> perTick = std::make_shared<StateFuncDict_TM>();
    std::unique_ptr<FSMMachine_TM> machine;
    std::vector<std::string> log;
    std::function<void(const std::string&)> onStart;
    std::function<void(const std::string&)> onUpdate;
};

// The start handler is replaced by one that does not mention the machine's state, so the log holds
// just the plain entry. After construction the next state equals the current one, as it does after
// a finished transition.
TEST_F(FSMMachineTest, ConstructionRunsOnlyTheInitialStartHandler) {
    (*start)[S::ITEM_READY] = [this] { log.push_back("start ITEM_READY"); };
    Build();
    EXPECT_EQ(log, (std::vector<std::string>{"start ITEM_READY"}));
    EXPECT_EQ(machine->State(), S::ITEM_READY);
    EXPECT_EQ(machine->NextState(), S::ITEM_READY);
}

TEST_F(FSMMachineTest, UnknownEventReturnsFalseAndRunsNothing) {
    Build(S::ITEM_END);
    log.clear();
    // ITEM_END has an entry in the event table, but an empty one. That makes an event merely
    // unaccepted, whereas a state with no entry at all leads to an exception.
    EXPECT_FALSE(machine->CheckEvent(E::ITEM_DEPLOY));
    EXPECT_FALSE(machine->OnEvent(E::ITEM_DEPLOY));
    EXPECT_FALSE(machine->OnEvent(E::WAR_START));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(machine->State(), S::ITEM_END);
}

TEST_F(FSMMachineTest, TransitionRunsOldEndThenNewStartAlreadyInTheNewState) {
    Build();
    log.clear();
    EXPECT_TRUE(machine->CheckEvent(E::ITEM_DEPLOY));
    // CheckEvent only answers whether the event would be accepted; it must run no handler and
    // change no state.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(machine->OnEvent(E::ITEM_DEPLOY));
    EXPECT_EQ(log, (std::vector<std::string>{"end ITEM_READY", "start ITEM_DEPLOYED in ITEM_DEPLOYED"}));
    EXPECT_EQ(machine->State(), S::ITEM_DEPLOYED);
    EXPECT_EQ(machine->NextState(), S::ITEM_DEPLOYED);

    log.clear();
    machine->Update();
    EXPECT_EQ(log, (std::vector<std::string>{"update ITEM_DEPLOYED"}));
}

TEST_F(FSMMachineTest, TransitionToTheSameStateRunsEndAndStart) {
    Build();
    machine->OnEvent(E::ITEM_DEPLOY);
    log.clear();
    EXPECT_TRUE(machine->OnEvent(E::ITEM_DEPLOY));
    EXPECT_EQ(log, (std::vector<std::string>{"end ITEM_DEPLOYED", "start ITEM_DEPLOYED in ITEM_DEPLOYED"}));
}

TEST_F(FSMMachineTest, EventFromAStartHandlerCompletesANestedTransitionFirst) {
    onStart = [this](const std::string& n) {
        if (n == "ITEM_DEPLOYED") {
            // The nested call runs to its end inside the outer one: ITEM_DEPLOYED is entered, its
            // start handler sends ITEM_END, that transition finishes, and only then does the
            // handler log "after nested". The outer call must not set its own target state once
            // the handler has returned, or the machine would end in ITEM_DEPLOYED instead of
            // ITEM_END.
            EXPECT_TRUE(machine->OnEvent(E::ITEM_END));
            log.push_back("after nested");
        }
    };
    Build();
    log.clear();
    EXPECT_TRUE(machine->OnEvent(E::ITEM_DEPLOY));
    EXPECT_EQ(log,
              (std::vector<std::string>{"end ITEM_READY", "start ITEM_DEPLOYED in ITEM_DEPLOYED",
                                        "end ITEM_DEPLOYED", "start ITEM_END in ITEM_END", "after nested"}));
    EXPECT_EQ(machine->State(), S::ITEM_END);
    EXPECT_EQ(machine->NextState(), S::ITEM_END);
}

TEST_F(FSMMachineTest, EventFromAnUpdateHandlerTransitionsAndTheHandlerCarriesOn) {
    onUpdate = [this](const std::string&) {
        // The state changes beneath the running handler. The rest of the ITEM_READY update already
        // sees ITEM_DEPLOYED, and the new state's own update handler does not run in this same
        // Update call.
        machine->OnEvent(E::ITEM_DEPLOY);
        log.push_back("update continues in " + std::string(FSMStateName(machine->State())));
    };
    Build();
    log.clear();
    machine->Update();
    EXPECT_EQ(log, (std::vector<std::string>{"update ITEM_READY", "end ITEM_READY",
                                             "start ITEM_DEPLOYED in ITEM_DEPLOYED",
                                             "update continues in ITEM_DEPLOYED"}));
}

TEST_F(FSMMachineTest, PerTickHandlerOnlyWhereTheStateHasOne) {
    Build();
    log.clear();
    // ITEM_READY has no per-tick entry, which is allowed and does nothing. A missing entry in the
    // update table is treated as an error instead.
    machine->Update_PerTick(7);
    EXPECT_TRUE(log.empty());
    machine->OnEvent(E::ITEM_DEPLOY);
    log.clear();
    machine->Update_PerTick(8);
    EXPECT_EQ(log, (std::vector<std::string>{"tick 8"}));
}

TEST_F(FSMMachineTest, PerTickTableIsNotAttachedDuringTheInitialStartHandler) {
    (*perTick)[S::ITEM_READY] = [this](int32_t tick) { log.push_back("tick " + std::to_string(tick)); };
    // The machine is built in place so that its first start handler can reach it.
    alignas(FSMMachine_TM) unsigned char place[sizeof(FSMMachine_TM)];
    auto* underConstruction = reinterpret_cast<FSMMachine_TM*>(place);
    (*start)[S::ITEM_READY] = [&] { underConstruction->Update_PerTick(1); };
    // The initial start handler calls Update_PerTick(1) although the table has an entry for
    // ITEM_READY. No "tick 1" may appear, while the same call after construction does reach the
    // handler.
    auto* built = new (place) FSMMachine_TM(events, start, update, perTick, end, S::ITEM_READY);
    EXPECT_TRUE(log.empty());
    built->Update_PerTick(2);
    EXPECT_EQ(log, (std::vector<std::string>{"tick 2"}));
    // The object lives in a plain byte array, so nothing else would run its destructor.
    built->~FSMMachine_TM();
}

TEST_F(FSMMachineTest, TablesAreSharedNotCopied) {
    Build();
    (*events)[S::ITEM_READY][E::ITEM_DEPLOY] = S::ITEM_END;
    // The table is read when the event arrives: the edit made after Build sends ITEM_DEPLOY
    // straight to ITEM_END.
    EXPECT_TRUE(machine->OnEvent(E::ITEM_DEPLOY));
    EXPECT_EQ(machine->State(), S::ITEM_END);
}

TEST_F(FSMMachineTest, EmptyHandlerDoesNothingButAMissingOneIsAnError) {
    (*update)[S::ITEM_READY] = nullptr;
    Build();
    EXPECT_NO_THROW(machine->Update());

    // An empty function is a deliberate "do nothing", but an absent key throws, and the message
    // must name the state so that the gap in the table can be found.
    update->erase(S::ITEM_READY);
    try {
        machine->Update();
        FAIL() << "expected a missing-handler error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("ITEM_READY"), std::string::npos) << e.what();
    }
    events->erase(S::ITEM_READY);
    EXPECT_THROW(machine->OnEvent(E::ITEM_DEPLOY), std::out_of_range);
    EXPECT_THROW(machine->CheckEvent(E::ITEM_DEPLOY), std::out_of_range);
}

TEST_F(FSMMachineTest, MissingStartHandlerOfTheInitialStateFailsConstruction) {
    start->erase(S::ITEM_READY);
    // The exception leaves make_unique before the assignment, so the fixture is left without a
    // machine.
    EXPECT_THROW(Build(), std::out_of_range);
}

// A window-like component: READY -> DISPLAY <-> HIDE.
class TestWindow : public FSMBehaviour {
public:
    std::vector<std::string> log;

protected:
    // UI_WND_READY accepts only the show event, which is what lets the test below send a hide
    // event that is refused.
    void InitFiniteStateMachine(StateEventDict& dict) override {
        dict[S::UI_WND_READY] = {{E::UI_WND_SHOW, S::UI_WND_DISPLAY}};
        dict[S::UI_WND_DISPLAY] = {{E::UI_WND_HIDE, S::UI_WND_HIDE}};
        dict[S::UI_WND_HIDE] = {{E::UI_WND_SHOW, S::UI_WND_DISPLAY}};
    }
    void InitStateFunc(StateFuncDict& start, StateFuncDict& update, StateFuncDict& end) override {
        for (S s : {S::UI_WND_READY, S::UI_WND_DISPLAY, S::UI_WND_HIDE}) {
            std::string n(FSMStateName(s));
            start[s] = [this, n] { log.push_back("start " + n); };
            update[s] = [this, n] { log.push_back("update " + n); };
            end[s] = [this, n] { log.push_back("end " + n); };
        }
    }
    FSMState GetInitFSMState() override { return S::UI_WND_READY; }
};

TEST(FSMBehaviourTest, CreationBuildsTheMachineFromTheHooks) {
    TestWindow window;
    // The machine exists only after OnCreate, so asking for the state earlier is a logic error.
    EXPECT_THROW(window.State(), std::logic_error);
    window.OnCreate();
    EXPECT_EQ(window.State(), S::UI_WND_READY);
    EXPECT_EQ(window.log, (std::vector<std::string>{"start UI_WND_READY"}));

    window.Update();
    EXPECT_FALSE(window.CheckEvent(E::UI_WND_HIDE));
    window.OnEvent(E::UI_WND_HIDE);  // not accepted: ignored
    EXPECT_TRUE(window.CheckEvent(E::UI_WND_SHOW));
    window.OnEvent(E::UI_WND_SHOW);
    EXPECT_EQ(window.State(), S::UI_WND_DISPLAY);
    EXPECT_EQ(window.log, (std::vector<std::string>{"start UI_WND_READY", "update UI_WND_READY",
                                                    "end UI_WND_READY", "start UI_WND_DISPLAY"}));
}

TEST(FSMBehaviourTest, DefaultsGiveStateNormalWhichMustHaveHandlers) {
    // Bare overrides no hook, so OnCreate has only the defaults to work with and fails because the
    // initial state has no handler.
    struct Bare : FSMBehaviour {};
    Bare bare;
    EXPECT_THROW(bare.OnCreate(), std::out_of_range);
}

TEST(FSMStateTest, NamesAndValues) {
    EXPECT_EQ(FSMStateName(S::WAR_WAIT_TO_START), "WAR_WAIT_TO_START");
    // The numbers are pinned as well as the names, so inserting or reordering enumerators shows up
    // here. States and events both have a FOR_AI_END, with different values.
    EXPECT_EQ(static_cast<int32_t>(S::WAR_WAIT_TO_START), 108);
    EXPECT_EQ(static_cast<int32_t>(S::FOR_AI_END), 599);
    EXPECT_EQ(static_cast<int32_t>(E::FOR_AI_END), 22);
    // 4 is not a named state, and the result is an empty name, not an exception.
    EXPECT_EQ(FSMStateName(static_cast<S>(4)), "");
}

}  // namespace
}  // namespace core
