#pragma once
// A selection that always starts at its first child: after construction and after every
// success the first child is tried again. Draws nothing from the random sequence.
#include "ai/bt/SelectionBehaviourNode.h"

namespace ai {

class PrioritySelectionBehaviourNode : public SelectionBehaviourNode {
public:
    PrioritySelectionBehaviourNode(BehaviourActions& actions, BehaviourContexts& contexts,
                                   BehaviourParams& behaviourParams, const BehaviourOptions& options);
};

}  // namespace ai
