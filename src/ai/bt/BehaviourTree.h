#pragma once
// A behaviour tree: built once from a description through the three registries, then stepped
// by Update (typically once per AI step). Owns its nodes; the registries are consulted only
// while building and need not outlive the tree. Game thread only.
#include <memory>

#include "ai/bt/BehaviourNode.h"

namespace ai {

class BehaviourTree {
public:
    // Throws DataError, naming where in the description, when the description cannot be built.
    BehaviourTree(BehaviourActions& actions, BehaviourContexts& contexts, BehaviourParams& behaviourParams,
                  const BehaviourOptions& rootOptions);

    // One step of the root with no context; its result is not used.
    void Update();

    BehaviourNode& Root() const { return *root; }

private:
    std::unique_ptr<BehaviourNode> root;
};

}  // namespace ai
