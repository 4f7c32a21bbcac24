#pragma once
// Runs its children in order within one step until one is still running or fails; succeeds
// when the last one has succeeded, then starts over. Children see the sequence's own context,
// or with "useParentContext" 1 the context the sequence was given.
#include "ai/bt/CompositeBehaviourNode.h"

namespace ai {

class SequenceBehaviourNode : public CompositeBehaviourNode {
public:
    static constexpr const char* USE_PARENT_CONTEXT_KEY = "useParentContext";

    SequenceBehaviourNode(BehaviourActions& actions, BehaviourContexts& contexts,
                          BehaviourParams& behaviourParams, const BehaviourOptions& options);

    void Reset() override;
    BehaviourStatus DoAction(BehaviourObject* context) override;

    int32_t CurNodeIndex() const { return curNodeIndex; }
    bool UseParentContext() const { return useParentContext; }

private:
    int32_t curNodeIndex = 0;
    bool useParentContext = false;
};

}  // namespace ai
