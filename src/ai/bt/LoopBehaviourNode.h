#pragma once
// Repeats its one child: running while the child runs or while more rounds are wanted,
// succeeding (and starting over) after "maxLoop" successful rounds, when the child fails, or
// when the optional condition fails before a round. A loop never fails.
#include <memory>

#include "ai/bt/BehaviourNode.h"

namespace ai {

class LoopBehaviourNode : public BehaviourNode {
public:
    static constexpr const char* CHILD_KEY = "child";
    static constexpr const char* CONDITION_KEY = "condition";
    static constexpr const char* CONDITION_CONTEXT_KEY = "conditionContext";
    static constexpr const char* CONDITION_PARAMS_KEY = "conditionParams";
    static constexpr const char* MAX_LOOP_KEY = "maxLoop";

    LoopBehaviourNode(BehaviourActions& actions, BehaviourContexts& contexts,
                      BehaviourParams& behaviourParams, const BehaviourOptions& options);

    bool IsDisabled() const override;
    void Reset() override;
    BehaviourStatus DoAction(BehaviourObject* context) override;

    int32_t LoopCount() const { return loopCount; }
    int32_t MaxLoop() const { return maxLoop; }
    bool IsChildRunning() const { return isChildRunning; }
    BehaviourNode* ChildNode() const { return child.get(); }
    BehaviourObject* ConditionContext() const { return conditionContext.get(); }
    BehaviourObject* ConditionParams() const { return conditionParams.get(); }

private:
    BehaviourStatus FinishRound();

    std::unique_ptr<BehaviourNode> child;
    BehaviourActionHandler conditionHandler;
    BehaviourObjectPtr conditionContext;
    BehaviourObjectPtr conditionParams;
    int32_t loopCount = 0;
    int32_t maxLoop = 0;
    bool isChildRunning = false;
    std::string conditionName;
};

}  // namespace ai
