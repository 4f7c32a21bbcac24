#pragma once
// Runs every child each step, in list order; still running while any child is, succeeds when
// none is. Failures are ignored, so a parallel node never fails.
#include "ai/bt/CompositeBehaviourNode.h"

namespace ai {

class ParallelBehaviourNode : public CompositeBehaviourNode {
public:
    ParallelBehaviourNode(BehaviourActions& actions, BehaviourContexts& contexts,
                          BehaviourParams& behaviourParams, const BehaviourOptions& options);

    BehaviourStatus DoAction(BehaviourObject* context) override;
};

}  // namespace ai
