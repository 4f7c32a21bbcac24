/*
 * Walks the children from a remembered index, going on to the next within the same call after each
 * success. A running child leaves the index in place, so the next step resumes there without
 * repeating earlier children; a failure or a full pass sets it back to 0.
 */
#include "ai/bt/SequenceBehaviourNode.h"

namespace ai {

SequenceBehaviourNode::SequenceBehaviourNode(BehaviourActions& actions, BehaviourContexts& contexts,
                                             BehaviourParams& behaviourParams,
                                             const BehaviourOptions& options)
    : CompositeBehaviourNode(actions, contexts, behaviourParams, options) {
    // Only the value 1 turns this on; any other integer counts as off.
    useParentContext = behaviour_options::Int(options, USE_PARENT_CONTEXT_KEY, 0) == 1;
    curNodeIndex = 0;
}

void SequenceBehaviourNode::Reset() {
    curNodeIndex = 0;
}

BehaviourStatus SequenceBehaviourNode::DoAction(BehaviourObject* context) {
    if (childrenNodes.size == 0) return BehaviourStatus::SUCCESS;
    BehaviourObject* childContext = useParentContext ? context : actionContext.get();
    for (; curNodeIndex < childrenNodes.size; ++curNodeIndex) {
        BehaviourNode* child = childrenNodes[curNodeIndex];
        switch (child->DoAction(childContext)) {
            case BehaviourStatus::RUNNING:
                return BehaviourStatus::RUNNING;
            case BehaviourStatus::FAILED:
                Reset();
                return BehaviourStatus::FAILED;
            case BehaviourStatus::SUCCESS:
                if (child->IsDisabled()) {
                    RemoveChildAt(curNodeIndex);
                    // Offsets the loop's increment: removing index 1 of three steps back to 0,
                    // then on to 1, where the former third child now sits.
                    --curNodeIndex;
                }
                break;
        }
    }
    ++counter;
    Reset();
    return BehaviourStatus::SUCCESS;
}

}  // namespace ai
