/*
 * Builds behaviour-tree nodes from option maps and implements the leaf, which runs one action.
 * GetNodeByOptions reads the kind and constructs the matching class; BuildChild wraps it so that
 * an error says where in the tree it arose. Handlers, contexts and params are resolved once, in
 * the constructor, and DoAction then uses the stored handler and params at each step.
 */
#include "ai/bt/BehaviourNode.h"

#include <fmt/format.h>

#include <stdexcept>

#include "ai/bt/LoopBehaviourNode.h"
#include "ai/bt/ParallelBehaviourNode.h"
#include "ai/bt/ParallelSelectionBehaviourNode.h"
#include "ai/bt/PrioritySelectionBehaviourNode.h"
#include "ai/bt/SelectionBehaviourNode.h"
#include "ai/bt/SequenceBehaviourNode.h"
#include "core/DataError.h"

namespace ai {
namespace {

BehaviourNodeType ParseNodeType(const BehaviourOptions& options) {
    const auto* value = behaviour_options::Find(options, BehaviourNode::NODE_KEY);
    // Checked here because Int would return its fallback of 0 for an absent key, and 0 would
    // quietly make a leaf.
    if (value == nullptr) behaviour_options::Fail(BehaviourNode::NODE_KEY, "missing");
    if (value->is_string())
        if (auto named = data::EnumFromName<BehaviourNodeType>(value->get_ref<const std::string&>()))
            return *named;
    // Not a kind name: it must be the kind's number, and any number other than 1..6 is a leaf.
    try {
        // Int also reads numbers written as text, so "3" works like 3. A number such as 0 or 42
        // reaches the default case of GetNodeByOptions.
        return static_cast<BehaviourNodeType>(behaviour_options::Int(options, BehaviourNode::NODE_KEY, 0));
    } catch (const core::DataError&) {
        // Replaces Int's message, which would speak only of a 32-bit integer and not mention that
        // a kind name is accepted too.
        behaviour_options::Fail(
            BehaviourNode::NODE_KEY,
            fmt::format("{} is neither a node kind name nor a kind number", value->dump()));
    }
}

}  // namespace

std::unique_ptr<BehaviourNode> BehaviourNode::GetNodeByOptions(BehaviourActions& actions,
                                                               BehaviourContexts& contexts,
                                                               BehaviourParams& behaviourParams,
                                                               const BehaviourOptions& options) {
    // Without this check a list or a plain value would be reported as a missing "node" key, since
    // Find returns null for anything but an object.
    if (!options.is_object())
        behaviour_options::Fail(NODE_KEY, fmt::format("{} is not an option map", options.dump()));
    switch (ParseNodeType(options)) {
        case BehaviourNodeType::SEQUENCE:
            return std::make_unique<SequenceBehaviourNode>(actions, contexts, behaviourParams, options);
        case BehaviourNodeType::SELECTION:
            return std::make_unique<SelectionBehaviourNode>(actions, contexts, behaviourParams, options);
        case BehaviourNodeType::PARALLEL:
            return std::make_unique<ParallelBehaviourNode>(actions, contexts, behaviourParams, options);
        case BehaviourNodeType::LOOP:
            return std::make_unique<LoopBehaviourNode>(actions, contexts, behaviourParams, options);
        case BehaviourNodeType::PRIORITY_SELECTION:
            return std::make_unique<PrioritySelectionBehaviourNode>(actions, contexts, behaviourParams,
                                                                    options);
        case BehaviourNodeType::PARALLEL_SELECTION:
            return std::make_unique<ParallelSelectionBehaviourNode>(actions, contexts, behaviourParams,
                                                                    options);
        default:
            return std::make_unique<BehaviourNode>(actions, contexts, behaviourParams, options);
    }
}

std::unique_ptr<BehaviourNode> BehaviourNode::BuildChild(BehaviourActions& actions,
                                                         BehaviourContexts& contexts,
                                                         BehaviourParams& behaviourParams,
                                                         const BehaviourOptions& options,
                                                         std::string_view where) {
    try {
        // Only DataError gets the position added; other exceptions pass through unchanged.
        return GetNodeByOptions(actions, contexts, behaviourParams, options);
    } catch (const core::DataError& error) {
        // Outer positions go first: "behaviour tree: children[0]: child: key ...".
        std::string_view message = error.what();
        std::string_view prefix = behaviour_options::ERROR_PREFIX;
        // The inner error already starts with the prefix. Taking it off before adding it again
        // keeps it once at the front, however deep the nesting.
        if (message.starts_with(prefix)) message.remove_prefix(prefix.size());
        throw core::DataError(fmt::format("{}{}: {}", prefix, where, message));
    }
}

BehaviourNode::BehaviourNode(BehaviourActions& actions, BehaviourContexts& contexts,
                             BehaviourParams& behaviourParams, const BehaviourOptions& options) {
    if (auto name = behaviour_options::String(options, ACTION_KEY)) {
        actionName = *name;
        // A name the registry does not know leaves the handler empty. That is no error: the node
        // then counts as disabled and its action succeeds at once.
        actionHandler = actions.GetActionHandler(*name);
    }
    if (auto name = behaviour_options::String(options, ACTION_CONTEXT_KEY))
        actionContext = contexts.GetContext(*name);
    // Without the key the params stay null. With the key but a value that is not an object, Map
    // returns null and GetParams is still called with it.
    if (behaviour_options::Find(options, ACTION_PARAMS_KEY) != nullptr)
        actionParams = behaviourParams.GetParams(behaviour_options::Map(options, ACTION_PARAMS_KEY));
    // 0 means no limit. A negative value counts as already reached, so the node is disabled from
    // the start.
    maxCounter = behaviour_options::Int(options, COUNTER_KEY, 0);
    counter = 0;
}

// Has no default case, so an out-of-range value, possible through a cast in a handler, drops out
// of the switch to the throw.
BehaviourStatus BehaviourNode::CheckStatus(BehaviourStatus status, std::string_view who) {
    switch (status) {
        case BehaviourStatus::SUCCESS:
        case BehaviourStatus::RUNNING:
        case BehaviourStatus::FAILED:
            return status;
    }
    throw std::logic_error(
        fmt::format("behaviour tree: {} returned status {}, not one of SUCCESS, RUNNING, FAILED", who,
                    static_cast<int32_t>(status)));
}

bool BehaviourNode::IsDisabled() const {
    return !actionHandler || CounterLimitReached();
}

// A leaf has nothing to rewind. The success counter is kept, so a limit counts over the node's
// whole life and not per run.
void BehaviourNode::Reset() {}

BehaviourStatus BehaviourNode::DoAction(BehaviourObject* context) {
    // Success without a handler lets the parent move on; it is not counted.
    if (!actionHandler) return BehaviourStatus::SUCCESS;
    // The leaf's own "context" is not what its action sees: the parent decides the context.
    auto status =
        CheckStatus(actionHandler(context, actionParams.get()), fmt::format("action \"{}\"", actionName));
    // Only successes count towards the limit, not RUNNING or FAILED. The limit is not tested here:
    // with a counter of 2, IsDisabled turns true after the second success, but a third call would
    // still run the action, so the caller has to ask.
    if (status == BehaviourStatus::SUCCESS) ++counter;
    return status;
}

}  // namespace ai
