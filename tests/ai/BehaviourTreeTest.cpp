/*
 * Builds behaviour trees from JSON descriptions and steps them by hand to pin down what each node
 * kind returns, counts and calls. The fixture's three registries stand in for the game: actions
 * answer from scripts and log each call with the context they got, while contexts and params hand
 * out named objects and record what was asked. A test usually sets its scripts, builds a node,
 * calls DoAction a number of times and compares statuses, log and counters. The shared random
 * table is reset before each test, so the child a selection starts from can be worked out in
 * advance.
 */
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/bt/BehaviourTree.h"
#include "ai/bt/LoopBehaviourNode.h"
#include "ai/bt/ParallelBehaviourNode.h"
#include "ai/bt/ParallelSelectionBehaviourNode.h"
#include "ai/bt/PrioritySelectionBehaviourNode.h"
#include "ai/bt/SelectionBehaviourNode.h"
#include "ai/bt/SequenceBehaviourNode.h"
#include "core/DataError.h"
#include "core/MyRandom.h"

namespace ai {
namespace {

using S = BehaviourStatus;
using json = nlohmann::json;

// A context or params object that carries a name, so that the logs can show which object reached a
// handler.
struct Named : BehaviourObject {
    explicit Named(std::string n) : name(std::move(n)) {}
    std::string name;
};

// Gives "null" for no object and "?" for an object of another type, so a wrong object shows up in
// a log comparison instead of crashing the test.
std::string NameOf(BehaviourObject* object) {
    if (object == nullptr) return "null";
    auto* named = dynamic_cast<Named*>(object);
    return named ? named->name : "?";
}

// Actions that log every call as "name@context" and answer from a script, then a fixed result.
class TestActions : public BehaviourActions {
public:
    void Fixed(const std::string& name, S result) { fixed[name] = result; }
    // Queues results that are used up one per call; after the last one the fixed result applies,
    // which is SUCCESS unless Fixed set another. The entry in `fixed` is needed in any case,
    // because GetActionHandler treats a name without one as unknown.
    void Script(const std::string& name, std::vector<S> results) {
        scripts[name].assign(results.begin(), results.end());
        if (!fixed.contains(name)) fixed[name] = S::SUCCESS;
    }

    // Returns an empty handler for an unknown name. Otherwise the handler looks up its script by
    // name at each call, so leaves with the same action share one script, and a script set after
    // the node was built still takes effect. It captures `this`, so the registry must outlive the
    // nodes.
    BehaviourActionHandler GetActionHandler(const std::string& name) override {
        asked.push_back(name);
        if (!fixed.contains(name)) return {};
        return [this, name](BehaviourObject* context, BehaviourObject* params) {
            log.push_back(name + "@" + NameOf(context));
            paramsSeen.push_back(NameOf(params));
            auto& script = scripts[name];
            if (script.empty()) return fixed[name];
            S result = script.front();
            script.pop_front();
            return result;
        };
    }

    std::map<std::string, S> fixed;
    std::map<std::string, std::deque<S>> scripts;
    std::vector<std::string> log;
    std::vector<std::string> paramsSeen;
    std::vector<std::string> asked;
};

class TestContexts : public BehaviourContexts {
public:
    // Each name gives a new object called "ctx:" plus the name, except "unknown", which stands for
    // a context that the registry does not have.
    BehaviourObjectPtr GetContext(const std::string& name) override {
        asked.push_back(name);
        if (name == "unknown") return nullptr;
        return std::make_shared<Named>("ctx:" + name);
    }
    std::vector<std::string> asked;
};

class TestParams : public BehaviourParams {
public:
    // Puts the options' compact JSON text into the object's name, so a test can see exactly which
    // map arrived. Null options still give an object, named "params:null".
    BehaviourObjectPtr GetParams(const BehaviourOptions* options) override {
        asked.push_back(options ? options->dump() : "null");
        return std::make_shared<Named>(options ? "params:" + options->dump() : "params:null");
    }
    std::vector<std::string> asked;
};

class BehaviourTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        actions.Fixed("ok", S::SUCCESS);
        actions.Fixed("ok2", S::SUCCESS);
        actions.Fixed("ok3", S::SUCCESS);
        actions.Fixed("fail", S::FAILED);
        actions.Fixed("fail2", S::FAILED);
        actions.Fixed("fail3", S::FAILED);
        actions.Fixed("run", S::RUNNING);
        // Distinct values so that a draw at the wrong moment picks a different child.
        static constexpr std::array<int32_t, 8> seeds = {0, 4, 7, 2, 9, 5, 1, 3};
        // The table and its index are global, so both are set again for each test. A draw moves
        // the index on first and then reads: from index 0 the first draw gets 4 and the second 7.
        core::MyRandom::SetSeeds(seeds);
        core::MyRandom::ResetIndex(0);
    }

    std::unique_ptr<BehaviourNode> Build(const json& options) {
        return BehaviourNode::GetNodeByOptions(actions, contexts, params, options);
    }
    // Builds a node and hands it over as its concrete type. Ownership is released only after the
    // cast has succeeded; on a wrong kind the exception leaves the node with its first owner,
    // which frees it.
    template <typename T>
    std::unique_ptr<T> BuildAs(const json& options) {
        auto node = Build(options);
        auto* typed = dynamic_cast<T*>(node.get());
        if (typed == nullptr) throw std::logic_error("built the wrong node kind for " + options.dump());
        node.release();
        return std::unique_ptr<T>(typed);
    }
    // Calls DoAction `count` times on the same node, so state kept between steps, such as a
    // running child or a loop count, carries over from one result to the next.
    std::vector<S> Steps(BehaviourNode& node, int count, BehaviourObject* context = nullptr) {
        std::vector<S> results;
        for (int i = 0; i < count; ++i) results.push_back(node.DoAction(context));
        return results;
    }

    // A counter of 0 leaves the key out, which gives a leaf without a limit.
    static json Leaf(const std::string& action, int counter = 0) {
        json leaf = {{"node", "NORMAL"}, {"action", action}};
        if (counter != 0) leaf["counter"] = counter;
        return leaf;
    }
    static json Composite(const std::string& kind, std::vector<json> children) {
        return {{"node", kind}, {"children", children}};
    }

    TestActions actions;
    TestContexts contexts;
    TestParams params;
};

// ---- building -------------------------------------------------------------------------------

TEST_F(BehaviourTreeTest, NodeKindComesFromNameOrNumberAndUnknownNumbersMakeLeaves) {
    struct Case {
        json node;
        const char* kind;
    };
    // Digits in a string count as a number, so "1" is a sequence just like 1. Numbers outside 1 to
    // 6 give a leaf, whether 0, 7, negative or the text "42".
    const Case cases[] = {
        {"SEQUENCE", "sequence"},
        {1, "sequence"},
        {"1", "sequence"},
        {"SELECTION", "selection"},
        {2, "selection"},
        {"PARALLEL", "parallel"},
        {3, "parallel"},
        {"LOOP", "loop"},
        {4, "loop"},
        {"PRIORITY_SELECTION", "priority"},
        {5, "priority"},
        {"PARALLEL_SELECTION", "parallelSelection"},
        {6, "parallelSelection"},
        {"NORMAL", "leaf"},
        {0, "leaf"},
        {7, "leaf"},
        {-3, "leaf"},
        {"42", "leaf"},
    };
    for (const auto& c : cases) {
        // Carries both "children" and "child", so that the same options satisfy the composites and
        // the loop.
        json options = {{"node", c.node}, {"children", json::array({Leaf("ok")})}, {"child", Leaf("ok")}};
        auto node = Build(options);
        // A cast to a base class succeeds too, so a kind that derives from another has to be asked
        // for before its base, or it would be reported as the base.
        std::string kind = dynamic_cast<PrioritySelectionBehaviourNode*>(node.get())   ? "priority"
                           : dynamic_cast<SelectionBehaviourNode*>(node.get())         ? "selection"
                           : dynamic_cast<SequenceBehaviourNode*>(node.get())          ? "sequence"
                           : dynamic_cast<ParallelSelectionBehaviourNode*>(node.get()) ? "parallelSelection"
                           : dynamic_cast<ParallelBehaviourNode*>(node.get())          ? "parallel"
                           : dynamic_cast<LoopBehaviourNode*>(node.get())              ? "loop"
                                                                                       : "leaf";
        EXPECT_EQ(kind, c.kind) << c.node.dump();
    }
}

TEST_F(BehaviourTreeTest, DescriptionsThatCannotBeBuiltAreRefusedNamingWhere) {
    struct Case {
        json options;
        const char* expected;
    };
    // Nested descriptions add their place to the message from the outside in: a loop whose child
    // is a selection with a bad first child reports "child: children[0]: " and then the missing
    // key.
    const Case cases[] = {
        {json::object({{"action", "ok"}}), "key \"node\": missing"},
        {{{"node", "sequence"}, {"children", json::array()}}, "neither a node kind name nor a kind number"},
        {{{"node", 1.5}, {"children", json::array()}}, "neither a node kind name nor a kind number"},
        {{{"node", "SEQUENCE"}}, "key \"children\": missing"},
        {{{"node", "PARALLEL"}, {"children", Leaf("ok")}}, "key \"children\""},
        {{{"node", "LOOP"}}, "key \"child\": missing"},
        {{{"node", "NORMAL"}, {"counter", "two"}}, "key \"counter\""},
        {{{"node", "NORMAL"}, {"action", 5}}, "key \"action\""},
        {Composite("SEQUENCE", {Leaf("ok"), {{"node", "LOOP"}}}), "children[1]: key \"child\": missing"},
        {{{"node", "LOOP"}, {"child", Composite("SELECTION", {{{"node", "PARALLEL"}}})}},
         "child: children[0]: key \"children\": missing"},
        {json::array(), "not an option map"},
    };
    for (const auto& c : cases) {
        try {
            BehaviourTree tree(actions, contexts, params, c.options);
            ADD_FAILURE() << "built " << c.options.dump();
        } catch (const core::DataError& error) {
            std::string message = error.what();
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            // rfind with position 0 can match only at the start, so this checks that the message
            // begins with the prefix rather than merely containing it.
            EXPECT_EQ(message.rfind("behaviour tree: ", 0), 0u) << message;
        }
    }
}

TEST_F(BehaviourTreeTest, CommonKeysAskTheRegistries) {
    // The counter is given as the text "4" and must still be read as the number 4.
    auto node = Build(
        {{"node", 0}, {"action", "ok"}, {"context", "home"}, {"params", {{"speed", 3}}}, {"counter", "4"}});
    EXPECT_TRUE(node->HasActionHandler());
    EXPECT_EQ(NameOf(node->ActionContext()), "ctx:home");
    EXPECT_EQ(NameOf(node->ActionParams()), "params:{\"speed\":3}");
    EXPECT_EQ(node->MaxCounter(), 4);
    EXPECT_EQ(node->Counter(), 0);

    // Unknown names resolve to nothing; a "params" that is not a map is asked for as null.
    auto unknown = Build({{"node", 0}, {"action", "nobody"}, {"context", "unknown"}, {"params", "fast"}});
    EXPECT_FALSE(unknown->HasActionHandler());
    EXPECT_EQ(unknown->ActionContext(), nullptr);
    EXPECT_EQ(params.asked.back(), "null");
    EXPECT_EQ(NameOf(unknown->ActionParams()), "params:null");
}

TEST_F(BehaviourTreeTest, LoopReadsConditionContextAndParamsOnlyWithACondition) {
    // Without a "condition" key the other two condition keys are ignored, and the registries are
    // not even asked. The child leaf names no context or params either, so both request lists must
    // stay empty.
    auto without = BuildAs<LoopBehaviourNode>({{"node", "LOOP"},
                                               {"child", Leaf("ok")},
                                               {"conditionContext", "c"},
                                               {"conditionParams", {{"a", 1}}}});
    EXPECT_EQ(without->ConditionContext(), nullptr);
    EXPECT_EQ(without->ConditionParams(), nullptr);
    EXPECT_TRUE(contexts.asked.empty());
    EXPECT_TRUE(params.asked.empty());

    auto with = BuildAs<LoopBehaviourNode>({{"node", "LOOP"},
                                            {"child", Leaf("ok")},
                                            {"condition", "ok2"},
                                            {"conditionContext", "c"},
                                            {"conditionParams", {{"a", 1}}},
                                            {"maxLoop", 2}});
    EXPECT_EQ(NameOf(with->ConditionContext()), "ctx:c");
    EXPECT_EQ(NameOf(with->ConditionParams()), "params:{\"a\":1}");
    EXPECT_EQ(with->MaxLoop(), 2);
}

// ---- leaf -----------------------------------------------------------------------------------

TEST_F(BehaviourTreeTest, LeafCountsSuccessesAndIsDisabledAtItsCounterLimit) {
    // The limit is compared after a success has been counted: with limit 2 the leaf is still
    // usable after the first success and disabled by the second.
    auto leaf = Build(Leaf("ok", 2));
    EXPECT_FALSE(leaf->IsDisabled());
    EXPECT_EQ(leaf->DoAction(nullptr), S::SUCCESS);
    EXPECT_EQ(leaf->Counter(), 1);
    EXPECT_FALSE(leaf->IsDisabled());
    EXPECT_EQ(leaf->DoAction(nullptr), S::SUCCESS);
    EXPECT_EQ(leaf->Counter(), 2);
    EXPECT_TRUE(leaf->IsDisabled());

    // Only successes count.
    actions.Script("mixed", {S::FAILED, S::RUNNING, S::SUCCESS});
    auto mixed = Build(Leaf("mixed"));
    EXPECT_EQ(Steps(*mixed, 3), (std::vector<S>{S::FAILED, S::RUNNING, S::SUCCESS}));
    EXPECT_EQ(mixed->Counter(), 1);
    EXPECT_FALSE(mixed->IsDisabled());  // no limit
}

TEST_F(BehaviourTreeTest, LeafWithoutHandlerSucceedsUncountedAndIsDisabled) {
    // An action that nobody handles does not block its parent: the leaf reports SUCCESS. It is
    // disabled from the start, though, and its counter stays at 0.
    auto leaf = Build({{"node", "NORMAL"}, {"action", "nobody"}});
    EXPECT_TRUE(leaf->IsDisabled());
    EXPECT_EQ(leaf->DoAction(nullptr), S::SUCCESS);
    EXPECT_EQ(leaf->Counter(), 0);
}

TEST_F(BehaviourTreeTest, LeafPassesTheGivenContextNotItsOwn) {
    // The leaf has a context of its own, yet the handler gets whatever DoAction was given, even
    // null. The params, in contrast, are the leaf's own.
    auto leaf = Build({{"node", "NORMAL"}, {"action", "ok"}, {"context", "own"}, {"params", {{"p", 1}}}});
    Named given("given");
    leaf->DoAction(&given);
    leaf->DoAction(nullptr);
    EXPECT_EQ(actions.log, (std::vector<std::string>{"ok@given", "ok@null"}));
    EXPECT_EQ(actions.paramsSeen.front(), "params:{\"p\":1}");
}

TEST_F(BehaviourTreeTest, AHandlerReturningNoStatusIsAProgrammingError) {
    // A value that matches none of the statuses. It must be refused both as a leaf's result and as
    // a loop condition's result.
    actions.Fixed("broken", static_cast<S>(7));
    auto leaf = Build(Leaf("broken"));
    EXPECT_THROW(leaf->DoAction(nullptr), std::logic_error);
    auto loop = Build({{"node", "LOOP"}, {"child", Leaf("ok")}, {"condition", "broken"}});
    EXPECT_THROW(loop->DoAction(nullptr), std::logic_error);
}

// ---- loop -----------------------------------------------------------------------------------

TEST_F(BehaviourTreeTest, LoopWithMaxLoopSucceedsAfterThatManyRoundsThenStartsOver) {
    // One round per step: rounds 1 and 2 return RUNNING, and round 3 reaches the limit, returns
    // SUCCESS, adds 1 to the counter and sets the loop count back to 0. The second set of three
    // steps shows that nothing is left over from the first.
    auto loop = BuildAs<LoopBehaviourNode>({{"node", "LOOP"}, {"child", Leaf("ok")}, {"maxLoop", 3}});
    EXPECT_EQ(Steps(*loop, 3), (std::vector<S>{S::RUNNING, S::RUNNING, S::SUCCESS}));
    EXPECT_EQ(loop->Counter(), 1);
    EXPECT_EQ(loop->LoopCount(), 0);
    EXPECT_EQ(Steps(*loop, 3), (std::vector<S>{S::RUNNING, S::RUNNING, S::SUCCESS}));
    EXPECT_EQ(loop->Counter(), 2);
}

TEST_F(BehaviourTreeTest, LoopWithoutMaxLoopRunsForever) {
    // With no limit and no condition a succeeding child never ends the loop, so its rounds are
    // counted but its successes stay at 0.
    auto loop = BuildAs<LoopBehaviourNode>({{"node", "LOOP"}, {"child", Leaf("ok")}});
    for (S status : Steps(*loop, 50)) EXPECT_EQ(status, S::RUNNING);
    EXPECT_EQ(loop->LoopCount(), 50);
    EXPECT_EQ(loop->Counter(), 0);
}

TEST_F(BehaviourTreeTest, LoopSucceedsWithoutItsChildWhenTheConditionFails) {
    // A failed condition is the normal way out of a loop, so it gives a counted SUCCESS. The log
    // holds just the condition, which proves that the child was not called.
    auto loop = BuildAs<LoopBehaviourNode>({{"node", "LOOP"}, {"child", Leaf("ok2")}, {"condition", "fail"}});
    EXPECT_EQ(loop->DoAction(nullptr), S::SUCCESS);
    EXPECT_EQ(loop->Counter(), 1);
    EXPECT_EQ(actions.log, (std::vector<std::string>{"fail@null"}));
}

TEST_F(BehaviourTreeTest, LoopAsksTheConditionOnlyBetweenRoundsAndWithItsOwnContextFirst) {
    // Step 1 asks the condition, whose RUNNING lets the round start, and the child stays RUNNING
    // through step 2. Step 3 finishes the round without asking again. Step 4 asks once more and
    // runs a whole round, as the child's script is used up and it now succeeds. In step 5 the
    // condition fails and the loop returns SUCCESS.
    actions.Script("slow", {S::RUNNING, S::RUNNING, S::SUCCESS});
    actions.Script("cond", {S::RUNNING, S::SUCCESS, S::FAILED});
    auto loop = BuildAs<LoopBehaviourNode>(
        {{"node", "LOOP"}, {"child", Leaf("slow")}, {"condition", "cond"}, {"conditionContext", "cc"}});
    Named given("given");
    EXPECT_EQ(Steps(*loop, 5, &given),
              (std::vector<S>{S::RUNNING, S::RUNNING, S::RUNNING, S::RUNNING, S::SUCCESS}));
    EXPECT_EQ(actions.log, (std::vector<std::string>{"cond@ctx:cc", "slow@given", "slow@given", "slow@given",
                                                     "cond@ctx:cc", "slow@given", "cond@ctx:cc"}));
    EXPECT_EQ(loop->LoopCount(), 0);
    EXPECT_FALSE(loop->IsChildRunning());

    // Without its own context the condition sees the loop's.
    auto plain = Build({{"node", "LOOP"}, {"child", Leaf("ok")}, {"condition", "fail"}});
    actions.log.clear();
    plain->DoAction(&given);
    EXPECT_EQ(actions.log, (std::vector<std::string>{"fail@given"}));
}

TEST_F(BehaviourTreeTest, LoopTurnsAFailedChildIntoSuccessAndStartsOver) {
    // The first round succeeds and the second fails, well before the limit of 5. The failure ends
    // the loop as a counted SUCCESS and clears the loop count.
    actions.Script("flaky", {S::SUCCESS, S::FAILED});
    auto loop = BuildAs<LoopBehaviourNode>({{"node", "LOOP"}, {"child", Leaf("flaky")}, {"maxLoop", 5}});
    EXPECT_EQ(Steps(*loop, 2), (std::vector<S>{S::RUNNING, S::SUCCESS}));
    EXPECT_EQ(loop->LoopCount(), 0);
    EXPECT_EQ(loop->Counter(), 1);
}

// ---- sequence -------------------------------------------------------------------------------

TEST_F(BehaviourTreeTest, SequenceFinishesSucceedingChildrenInOneStep) {
    // A succeeding child passes straight on to the next within the same DoAction, so three
    // children need one step. The index then returns to 0 for the next run.
    auto sequence =
        BuildAs<SequenceBehaviourNode>(Composite("SEQUENCE", {Leaf("ok"), Leaf("ok2"), Leaf("ok3")}));
    EXPECT_EQ(sequence->DoAction(nullptr), S::SUCCESS);
    EXPECT_EQ(actions.log, (std::vector<std::string>{"ok@null", "ok2@null", "ok3@null"}));
    EXPECT_EQ(sequence->Counter(), 1);
    EXPECT_EQ(sequence->CurNodeIndex(), 0);
}

TEST_F(BehaviourTreeTest, SequenceResumesAtTheRunningChildAndRestartsAfterAFailure) {
    // Step 1 runs "ok" and stops at "mid", which is RUNNING. Step 2 resumes at "mid" without
    // repeating "ok" and finishes the sequence. Step 3 starts from "ok" again, "mid" fails, and
    // the index goes back to 0. Only step 2 is counted.
    actions.Script("mid", {S::RUNNING, S::SUCCESS, S::FAILED});
    auto sequence =
        BuildAs<SequenceBehaviourNode>(Composite("SEQUENCE", {Leaf("ok"), Leaf("mid"), Leaf("ok3")}));
    EXPECT_EQ(sequence->DoAction(nullptr), S::RUNNING);
    EXPECT_EQ(sequence->CurNodeIndex(), 1);
    EXPECT_EQ(sequence->DoAction(nullptr), S::SUCCESS);
    EXPECT_EQ(sequence->DoAction(nullptr), S::FAILED);
    EXPECT_EQ(sequence->CurNodeIndex(), 0);
    EXPECT_EQ(sequence->Counter(), 1);
    EXPECT_EQ(actions.log, (std::vector<std::string>{"ok@null", "mid@null", "mid@null", "ok3@null", "ok@null",
                                                     "mid@null"}));
}

TEST_F(BehaviourTreeTest, SequenceGivesChildrenItsOwnContextUnlessTold) {
    struct Case {
        json useParent;  // null: key absent
        const char* context;
        const char* expected;
    };
    // Only 1, as a number or as text, passes the caller's context on; 0, 2 and a missing key use
    // the sequence's own. If it has none, the children get null and not the caller's context, as
    // the last case shows. A null `context` here means that the key is left out.
    const Case cases[] = {
        {1, "own", "ok@given"},         {"1", nullptr, "ok@given"}, {0, "own", "ok@ctx:own"},
        {nullptr, "own", "ok@ctx:own"}, {2, "own", "ok@ctx:own"},   {nullptr, nullptr, "ok@null"},
    };
    Named given("given");
    for (const auto& c : cases) {
        json options = Composite("SEQUENCE", {Leaf("ok")});
        if (!c.useParent.is_null()) options["useParentContext"] = c.useParent;
        if (c.context) options["context"] = c.context;
        auto sequence = Build(options);
        actions.log.clear();
        sequence->DoAction(&given);
        EXPECT_EQ(actions.log, (std::vector<std::string>{c.expected})) << options.dump();
    }
}

// ---- children with a counter limit are dropped by their parents ---------------------------

TEST_F(BehaviourTreeTest, ParentsDropAChildOnceItsCounterLimitIsReached) {
    // In each of these kinds the first child succeeds once per step, so it reaches its limit of 2
    // in the second step and is removed. The third step must then find the other child alone.
    for (const char* kind : {"SEQUENCE", "PARALLEL", "PRIORITY_SELECTION", "PARALLEL_SELECTION"}) {
        auto parent = BuildAs<CompositeBehaviourNode>(Composite(kind, {Leaf("ok", 2), Leaf("ok2")}));
        actions.log.clear();
        Steps(*parent, 2);
        EXPECT_EQ(parent->ChildCount(), 1) << kind;
        actions.log.clear();
        parent->DoAction(nullptr);
        EXPECT_EQ(actions.log, (std::vector<std::string>{"ok2@null"})) << kind;
    }
    // A random selection: whichever child it starts from, the limited one goes after two successes.
    auto selection = BuildAs<SelectionBehaviourNode>(Composite("SELECTION", {Leaf("ok", 2), Leaf("fail")}));
    // A failure moves on to the other child, so a success of the limited leaf takes at most two
    // steps and its removal at most four, whatever is drawn. The bound of 8 keeps the test from
    // hanging if the leaf is never dropped.
    for (int step = 0; step < 8 && selection->ChildCount() == 2; ++step) selection->DoAction(nullptr);
    ASSERT_EQ(selection->ChildCount(), 1);
    actions.log.clear();
    selection->DoAction(nullptr);
    EXPECT_EQ(actions.log, (std::vector<std::string>{"fail@null"}));
}

TEST_F(BehaviourTreeTest, ACompositeThatLostAllItsChildrenIsDisabledAndDroppedInTurn) {
    // In one step the leaf succeeds and reaches its limit of 1, which leaves the parallel empty
    // and so disabled, and the sequence removes it. "ok2" moves from index 1 to 0 and must still
    // run in the same step.
    auto outer = BuildAs<SequenceBehaviourNode>(
        Composite("SEQUENCE", {Composite("PARALLEL", {Leaf("ok", 1)}), Leaf("ok2")}));
    EXPECT_EQ(outer->DoAction(nullptr), S::SUCCESS);
    EXPECT_EQ(outer->ChildCount(), 1);  // the parallel lost its leaf, was disabled and was dropped
    EXPECT_EQ(actions.log, (std::vector<std::string>{"ok@null", "ok2@null"}));
}

TEST_F(BehaviourTreeTest, EmptyCompositesSucceedUncountedAndAreDisabled) {
    for (const char* kind :
         {"SEQUENCE", "SELECTION", "PARALLEL", "PRIORITY_SELECTION", "PARALLEL_SELECTION"}) {
        // With no children there is nothing to run, so the result is SUCCESS but does not count,
        // the same as for a leaf without a handler.
        auto node = Build(Composite(kind, {}));
        EXPECT_TRUE(node->IsDisabled()) << kind;
        EXPECT_EQ(node->DoAction(nullptr), S::SUCCESS) << kind;
        EXPECT_EQ(node->Counter(), 0) << kind;
    }
    EXPECT_EQ(core::MyRandom::Index(), 0);  // an empty selection draws nothing
}

// ---- selections -----------------------------------------------------------------------------

TEST_F(BehaviourTreeTest, SelectionStartsAtADrawnChildAndCyclesThroughFailures) {
    // The table after index 0 reads 4, 7, 2, ...: Range(0, 2) of 4 is 4 % 3 = 1.
    auto selection =
        BuildAs<SelectionBehaviourNode>(Composite("SELECTION", {Leaf("fail"), Leaf("fail2"), Leaf("fail3")}));
    // The draw happens while the node is built: the index has moved and the start is chosen before
    // the first DoAction.
    EXPECT_EQ(core::MyRandom::Index(), 1);
    EXPECT_EQ(selection->CurNodeIndex(), 1);
    // Each step runs one child, and a failure is reported as RUNNING while the selection moves on,
    // wrapping from the last child to the first. Even after a full round of failures it does not
    // report FAILED.
    for (S status : Steps(*selection, 5)) EXPECT_EQ(status, S::RUNNING);
    EXPECT_EQ(actions.log, (std::vector<std::string>{"fail2@null", "fail3@null", "fail@null", "fail2@null",
                                                     "fail3@null"}));
    EXPECT_EQ(core::MyRandom::Index(), 1);  // failures move on without drawing
    EXPECT_EQ(selection->Counter(), 0);
}

TEST_F(BehaviourTreeTest, SelectionDrawsAgainAfterEachSuccessWithTheCountLeft) {
    actions.Script("once", {S::FAILED, S::SUCCESS});
    // The start is index 1, so "once" is never reached and its script stays unused. "fail" hands
    // over to the leaf at index 2, whose success uses up its limit of 1.
    auto selection =
        BuildAs<SelectionBehaviourNode>(Composite("SELECTION", {Leaf("once"), Leaf("fail"), Leaf("ok", 1)}));
    EXPECT_EQ(selection->CurNodeIndex(), 1);              // 4 % 3
    EXPECT_EQ(selection->DoAction(nullptr), S::RUNNING);  // "fail" fails, on to the limited leaf
    EXPECT_EQ(selection->DoAction(nullptr), S::SUCCESS);  // it succeeds and is dropped
    EXPECT_EQ(selection->ChildCount(), 2);
    // Two draws in total: one for the build and one after the success. The failure in between drew
    // none.
    EXPECT_EQ(core::MyRandom::Index(), 2);
    EXPECT_EQ(selection->CurNodeIndex(), 1);  // Range(0, 1) of 7 is 7 % 2, over the two children left
    EXPECT_EQ(selection->Counter(), 1);
}

TEST_F(BehaviourTreeTest, SelectionWithOneChildDrawsNothing) {
    // With a single child the start can only be 0, so neither building nor succeeding uses up a
    // table entry. Drawing here would shift the results of whatever draws next.
    auto selection = BuildAs<SelectionBehaviourNode>(Composite("SELECTION", {Leaf("ok")}));
    EXPECT_EQ(selection->DoAction(nullptr), S::SUCCESS);
    EXPECT_EQ(selection->DoAction(nullptr), S::SUCCESS);
    EXPECT_EQ(selection->CurNodeIndex(), 0);
    EXPECT_EQ(core::MyRandom::Index(), 0);
}

TEST_F(BehaviourTreeTest, NestedSelectionsDrawChildrenFirst) {
    // The inner selection is complete before the outer one draws, so it takes the first table
    // entry and the outer one the second. A change in the order of building would give both a
    // different entry, and with it possibly a different start.
    auto outer = BuildAs<SelectionBehaviourNode>(Composite(
        "SELECTION",
        {Composite("SELECTION", {Leaf("ok"), Leaf("ok2"), Leaf("ok3")}), Leaf("fail"), Leaf("fail2")}));
    EXPECT_EQ(core::MyRandom::Index(), 2);
    EXPECT_EQ(dynamic_cast<SelectionBehaviourNode&>(outer->Child(0)).CurNodeIndex(), 1);  // 4 % 3
    EXPECT_EQ(outer->CurNodeIndex(), 1);                                                  // 7 % 3
}

TEST_F(BehaviourTreeTest, PrioritySelectionAlwaysStartsOverAtTheFirstChild) {
    // Steps 1 and 2 fail at "first" and "fail" and return RUNNING, and step 3 succeeds at "ok".
    // Step 4 is back at "first", whose script is used up, so it succeeds at once. Like the plain
    // selection it runs one child per step, but it draws nothing.
    actions.Script("first", {S::FAILED});  // then succeeds
    auto selection = BuildAs<PrioritySelectionBehaviourNode>(
        Composite("PRIORITY_SELECTION", {Leaf("first"), Leaf("fail"), Leaf("ok")}));
    EXPECT_EQ(selection->CurNodeIndex(), 0);
    EXPECT_EQ(Steps(*selection, 4), (std::vector<S>{S::RUNNING, S::RUNNING, S::SUCCESS, S::SUCCESS}));
    EXPECT_EQ(actions.log, (std::vector<std::string>{"first@null", "fail@null", "ok@null", "first@null"}));
    EXPECT_EQ(core::MyRandom::Index(), 0);
}

// ---- parallels ------------------------------------------------------------------------------

TEST_F(BehaviourTreeTest, ParallelRunsEveryChildAndIgnoresFailures) {
    // "slow" is RUNNING once and succeeds afterwards. The first step therefore returns RUNNING and
    // is not counted, although the other children have finished; the second step runs the three
    // that are left and succeeds.
    actions.Script("slow", {S::RUNNING});
    auto parallel = Build(Composite("PARALLEL", {Leaf("fail"), Leaf("slow"), Leaf("ok", 1), Leaf("ok2")}));
    EXPECT_EQ(parallel->DoAction(nullptr), S::RUNNING);
    // The limited leaf was dropped mid-walk; the one that took its place still ran.
    EXPECT_EQ(actions.log, (std::vector<std::string>{"fail@null", "slow@null", "ok@null", "ok2@null"}));
    EXPECT_EQ(parallel->Counter(), 0);
    EXPECT_EQ(parallel->DoAction(nullptr), S::SUCCESS);
    EXPECT_EQ(parallel->Counter(), 1);

    // Failures are ignored even when no child succeeds: the parallel still returns SUCCESS.
    auto allFail = Build(Composite("PARALLEL", {Leaf("fail"), Leaf("fail2")}));
    EXPECT_EQ(allFail->DoAction(nullptr), S::SUCCESS);
}

TEST_F(BehaviourTreeTest, ParallelSelectionStopsAtTheFirstSuccess) {
    // Children are tried in order within one step, and a failure moves on at once. "ok2" is
    // missing from the log because the success before it ended the walk.
    auto node = Build(Composite("PARALLEL_SELECTION", {Leaf("fail"), Leaf("ok"), Leaf("ok2")}));
    EXPECT_EQ(node->DoAction(nullptr), S::SUCCESS);
    EXPECT_EQ(actions.log, (std::vector<std::string>{"fail@null", "ok@null"}));
    EXPECT_EQ(node->Counter(), 1);

    struct Case {
        std::vector<json> children;
        S expected;
    };
    // Without a success, one RUNNING child is enough for RUNNING, whether it stands before or
    // after the failure; FAILED needs both children to fail. Neither result is counted.
    const Case cases[] = {
        {{Leaf("fail"), Leaf("fail2")}, S::FAILED},
        {{Leaf("run"), Leaf("fail")}, S::RUNNING},
        {{Leaf("fail"), Leaf("run")}, S::RUNNING},
    };
    for (const auto& c : cases) {
        auto other = Build(Composite("PARALLEL_SELECTION", c.children));
        EXPECT_EQ(other->DoAction(nullptr), c.expected);
        EXPECT_EQ(other->Counter(), 0);
    }
}

// ---- the tree -------------------------------------------------------------------------------

TEST_F(BehaviourTreeTest, TreeUpdateStepsTheRootWithNoContext) {
    // The root passes its caller's context on to its child, so the null in the log shows what
    // Update hands to the root. The root's own context "own" must not appear.
    BehaviourTree tree(
        actions, contexts, params,
        {{"node", "SEQUENCE"}, {"useParentContext", 1}, {"context", "own"}, {"children", {Leaf("ok")}}});
    tree.Update();
    tree.Update();
    EXPECT_EQ(actions.log, (std::vector<std::string>{"ok@null", "ok@null"}));
    EXPECT_EQ(tree.Root().Counter(), 2);
}

}  // namespace
}  // namespace ai
