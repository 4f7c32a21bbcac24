#pragma once
// Tries one child per step. The first child tried, after construction and after every success,
// is drawn from MyRandom's battle sequence (Range over the children, both ends inclusive; no
// draw with fewer than two), so building or resetting a selection moves that sequence. A failed
// child hands the next step to the following child; a selection never fails.
#include "ai/bt/CompositeBehaviourNode.h"

namespace ai {

class SelectionBehaviourNode : public CompositeBehaviourNode {
public:
    SelectionBehaviourNode(BehaviourActions& actions, BehaviourContexts& contexts,
                           BehaviourParams& behaviourParams, const BehaviourOptions& options);

    void Reset() override;
    BehaviourStatus DoAction(BehaviourObject* context) override;

    int32_t CurNodeIndex() const { return curNodeIndex; }

protected:
    // For the priority kind, which always starts over at the first child.
    SelectionBehaviourNode(BehaviourActions& actions, BehaviourContexts& contexts,
                           BehaviourParams& behaviourParams, const BehaviourOptions& options,
                           bool startsAtFirstChild);

    void ResetNodeIndexAndOffset();

    int32_t curNodeIndex = 0;

private:
    bool startsAtFirstChild = false;
};

}  // namespace ai
