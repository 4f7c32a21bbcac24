/*
 * Builds all nodes through one factory call on the root options, then passes each update to that
 * root, which drives its descendants.
 */
#include "ai/bt/BehaviourTree.h"

namespace ai {

BehaviourTree::BehaviourTree(BehaviourActions& actions, BehaviourContexts& contexts,
                             BehaviourParams& behaviourParams, const BehaviourOptions& rootOptions)
    : root(BehaviourNode::GetNodeByOptions(actions, contexts, behaviourParams, rootOptions)) {}

void BehaviourTree::Update() {
    root->DoAction(nullptr);
}

}  // namespace ai
