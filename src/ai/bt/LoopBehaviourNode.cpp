/*
 * Repeats one child across steps, at most one round per step. Each step tests the optional
 * condition if a new round is due, runs the child, and then either asks for another step or closes
 * the run through FinishRound. The state kept between steps is the round count and whether the
 * child is in mid-round.
 */
#include "ai/bt/LoopBehaviourNode.h"

#include <fmt/format.h>

namespace ai {

LoopBehaviourNode::LoopBehaviourNode(BehaviourActions& actions, BehaviourContexts& contexts,
                                     BehaviourParams& behaviourParams, const BehaviourOptions& options)
    : BehaviourNode(actions, contexts, behaviourParams, options) {
    const auto* childOptions = behaviour_options::Find(options, CHILD_KEY);
    if (childOptions == nullptr) behaviour_options::Fail(CHILD_KEY, "missing");
    child = BuildChild(actions, contexts, behaviourParams, *childOptions, CHILD_KEY);
    if (auto name = behaviour_options::String(options, CONDITION_KEY)) {
        conditionName = *name;
        conditionHandler = actions.GetActionHandler(*name);
        if (auto contextName = behaviour_options::String(options, CONDITION_CONTEXT_KEY))
            conditionContext = contexts.GetContext(*contextName);
        // Find decides whether parameters are wanted and Map what is passed, so a value that is
        // not a map still reaches GetParams, as null.
        if (behaviour_options::Find(options, CONDITION_PARAMS_KEY) != nullptr)
            conditionParams =
                behaviourParams.GetParams(behaviour_options::Map(options, CONDITION_PARAMS_KEY));
    }
    maxLoop = behaviour_options::Int(options, MAX_LOOP_KEY, 0);
}

bool LoopBehaviourNode::IsDisabled() const {
    return child == nullptr || CounterLimitReached();
}

void LoopBehaviourNode::Reset() {
    loopCount = 0;
    isChildRunning = false;
}

BehaviourStatus LoopBehaviourNode::FinishRound() {
    Reset();
    // Counts finished runs, not rounds; CounterLimitReached feeds on this in IsDisabled.
    ++counter;
    return BehaviourStatus::SUCCESS;
}

BehaviourStatus LoopBehaviourNode::DoAction(BehaviourObject* context) {
    if (child == nullptr) return BehaviourStatus::SUCCESS;
    // A child still running is resumed without asking the condition again, so a condition that
    // turns false cannot interrupt a round.
    if (!isChildRunning && conditionHandler) {
        // The loop's own condition context wins over the one passed in.
        BehaviourObject* conditionTarget = conditionContext ? conditionContext.get() : context;
        auto condition = CheckStatus(conditionHandler(conditionTarget, conditionParams.get()),
                                     fmt::format("condition \"{}\"", conditionName));
        // Only FAILED stops the loop; a condition answering RUNNING lets the round start.
        if (condition == BehaviourStatus::FAILED) return FinishRound();
    }
    switch (child->DoAction(context)) {
        case BehaviourStatus::FAILED:
            return FinishRound();
        case BehaviourStatus::RUNNING:
            isChildRunning = true;
            return BehaviourStatus::RUNNING;
        case BehaviourStatus::SUCCESS:
            break;
    }
    isChildRunning = false;
    ++loopCount;
    // With maxLoop 3, the first two successes return RUNNING and the third finishes. Zero, also
    // the default, sets no limit.
    if (maxLoop == 0 || loopCount < maxLoop) return BehaviourStatus::RUNNING;
    return FinishRound();
}

}  // namespace ai
