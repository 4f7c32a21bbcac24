/*
 * Runs the child at a remembered index, one per step. Running keeps the index, failure moves it
 * on, and success picks a new start through Reset. The same code serves random and fixed starts,
 * told apart by one flag set at construction.
 */
#include "ai/bt/SelectionBehaviourNode.h"

#include "core/MyRandom.h"

namespace ai {

SelectionBehaviourNode::SelectionBehaviourNode(BehaviourActions& actions, BehaviourContexts& contexts,
                                               BehaviourParams& behaviourParams,
                                               const BehaviourOptions& options)
    : SelectionBehaviourNode(actions, contexts, behaviourParams, options, false) {}

SelectionBehaviourNode::SelectionBehaviourNode(BehaviourActions& actions, BehaviourContexts& contexts,
                                               BehaviourParams& behaviourParams,
                                               const BehaviourOptions& options, bool startsAtFirst)
    : CompositeBehaviourNode(actions, contexts, behaviourParams, options), startsAtFirstChild(startsAtFirst) {
    // After the children are built, so that their draws come first.
    ResetNodeIndexAndOffset();
}

void SelectionBehaviourNode::ResetNodeIndexAndOffset() {
    // Both ends count, hence size - 1: three children give an index from 0 to 2.
    curNodeIndex = startsAtFirstChild ? 0 : core::MyRandom::Range(0, childrenNodes.size - 1);
}

void SelectionBehaviourNode::Reset() {
    ResetNodeIndexAndOffset();
}

BehaviourStatus SelectionBehaviourNode::DoAction(BehaviourObject* context) {
    if (childrenNodes.size == 0) return BehaviourStatus::SUCCESS;
    BehaviourNode* child = childrenNodes[curNodeIndex];
    switch (child->DoAction(context)) {
        case BehaviourStatus::RUNNING:
            return BehaviourStatus::RUNNING;
        case BehaviourStatus::SUCCESS:
            // Must come before Reset, so that the new start is chosen from the children that
            // remain; an index drawn from the old size could lie past the end.
            if (child->IsDisabled()) RemoveChildAt(curNodeIndex);
            Reset();
            ++counter;
            return BehaviourStatus::SUCCESS;
        case BehaviourStatus::FAILED:
            break;
    }
    ++curNodeIndex;
    // Wraps round: with three children, a failure at index 2 leads back to 0. Even when all have
    // failed in turn the answer stays RUNNING.
    if (curNodeIndex >= childrenNodes.size) curNodeIndex = 0;
    return BehaviourStatus::RUNNING;
}

}  // namespace ai
