/*
 * Fixes the starting child of a selection to the first by passing true to the base constructor;
 * stepping, moving on after a failure and removing children are all inherited.
 */
#include "ai/bt/PrioritySelectionBehaviourNode.h"

namespace ai {

PrioritySelectionBehaviourNode::PrioritySelectionBehaviourNode(BehaviourActions& actions,
                                                               BehaviourContexts& contexts,
                                                               BehaviourParams& behaviourParams,
                                                               const BehaviourOptions& options)
    : SelectionBehaviourNode(actions, contexts, behaviourParams, options, true) {}

}  // namespace ai
