/*
 * Walks the children from the first on every call and stops at the first success. Nothing is
 * remembered between steps, so a child that was running is reached again only if those before it
 * do not succeed.
 */
#include "ai/bt/ParallelSelectionBehaviourNode.h"

namespace ai {

ParallelSelectionBehaviourNode::ParallelSelectionBehaviourNode(BehaviourActions& actions,
                                                               BehaviourContexts& contexts,
                                                               BehaviourParams& behaviourParams,
                                                               const BehaviourOptions& options)
    : CompositeBehaviourNode(actions, contexts, behaviourParams, options) {}

BehaviourStatus ParallelSelectionBehaviourNode::DoAction(BehaviourObject* context) {
    if (childrenNodes.size == 0) return BehaviourStatus::SUCCESS;
    bool anyRunning = false;
    for (int32_t index = 0; index < childrenNodes.size; ++index) {
        BehaviourNode* child = childrenNodes[index];
        auto status = child->DoAction(context);
        if (status == BehaviourStatus::SUCCESS) {
            // Removing during the walk is harmless here because the method returns at once and
            // never uses the index again.
            if (child->IsDisabled()) RemoveChildAt(index);
            ++counter;
            return BehaviourStatus::SUCCESS;
        }
        if (status == BehaviourStatus::RUNNING) anyRunning = true;
    }
    // One running child outweighs any number of failures: FAILED, RUNNING, FAILED gives RUNNING.
    return anyRunning ? BehaviourStatus::RUNNING : BehaviourStatus::FAILED;
}

}  // namespace ai
