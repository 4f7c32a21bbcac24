#pragma once
// Runs its children in list order until one succeeds, within one step; the children after it
// wait for a later step. Running while any child tried is running, failed when all failed.
#include "ai/bt/CompositeBehaviourNode.h"

namespace ai {

class ParallelSelectionBehaviourNode : public CompositeBehaviourNode {
public:
    ParallelSelectionBehaviourNode(BehaviourActions& actions, BehaviourContexts& contexts,
                                   BehaviourParams& behaviourParams, const BehaviourOptions& options);

    BehaviourStatus DoAction(BehaviourObject* context) override;
};

}  // namespace ai
