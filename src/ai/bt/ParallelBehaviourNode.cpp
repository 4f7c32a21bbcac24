/*
 * Steps the whole child list on each call and merges the answers into one. No position is kept
 * between steps, so a child that has already succeeded is run again while a sibling is still
 * running.
 */
#include "ai/bt/ParallelBehaviourNode.h"

namespace ai {

ParallelBehaviourNode::ParallelBehaviourNode(BehaviourActions& actions, BehaviourContexts& contexts,
                                             BehaviourParams& behaviourParams,
                                             const BehaviourOptions& options)
    : CompositeBehaviourNode(actions, contexts, behaviourParams, options) {}

BehaviourStatus ParallelBehaviourNode::DoAction(BehaviourObject* context) {
    if (childrenNodes.size == 0) return BehaviourStatus::SUCCESS;
    bool anyRunning = false;
    int32_t index = 0;
    while (index < childrenNodes.size) {
        BehaviourNode* child = childrenNodes[index];
        auto status = child->DoAction(context);
        if (status == BehaviourStatus::RUNNING) anyRunning = true;
        // Only a success can retire a child; one that fails or is running stays in the list even
        // if disabled.
        if (status == BehaviourStatus::SUCCESS && child->IsDisabled()) {
            RemoveChildAt(index);  // the next child has moved into this index
            continue;
        }
        ++index;
    }
    if (anyRunning) return BehaviourStatus::RUNNING;
    // Reached only when no child is running, so steps still in progress do not count towards the
    // limit.
    ++counter;
    return BehaviourStatus::SUCCESS;
}

}  // namespace ai
