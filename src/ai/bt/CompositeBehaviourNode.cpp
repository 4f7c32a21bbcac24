/*
 * Builds the child list once, then lets derived nodes shrink it as children become disabled.
 * Ownership and walking order are held in two separate lists.
 */
#include "ai/bt/CompositeBehaviourNode.h"

#include <fmt/format.h>

namespace ai {

CompositeBehaviourNode::CompositeBehaviourNode(BehaviourActions& actions, BehaviourContexts& contexts,
                                               BehaviourParams& behaviourParams,
                                               const BehaviourOptions& options)
    : BehaviourNode(actions, contexts, behaviourParams, options) {
    const auto* children = behaviour_options::Find(options, CHILDREN_KEY);
    // Fail never returns, so the pointer is non-null below.
    if (children == nullptr) behaviour_options::Fail(CHILDREN_KEY, "missing");
    if (!children->is_array())
        behaviour_options::Fail(CHILDREN_KEY, fmt::format("{} is not a list", children->dump()));
    int32_t index = 0;
    for (const auto& child : *children) {
        // The indexed label, such as children[2] for the third entry, tells errors which child was
        // at fault.
        ownedChildren.push_back(
            BuildChild(actions, contexts, behaviourParams, child, fmt::format("children[{}]", index)));
        childrenNodes.Add(ownedChildren.back().get());
        ++index;
    }
}

// An empty "children" list is accepted and leaves the node disabled from the start.
bool CompositeBehaviourNode::IsDisabled() const {
    return childrenNodes.size == 0 || CounterLimitReached();
}

}  // namespace ai
