#pragma once
// The common part of the nodes that combine a list of children (sequence, selections,
// parallels): builds the children from "children" in list order and owns them. A composite
// that has lost all its children is disabled and succeeds without work.
#include <memory>
#include <vector>

#include "ai/bt/BehaviourNode.h"
#include "core/MFList.h"

namespace ai {

class CompositeBehaviourNode : public BehaviourNode {
public:
    CompositeBehaviourNode(BehaviourActions& actions, BehaviourContexts& contexts,
                           BehaviourParams& behaviourParams, const BehaviourOptions& options);

    bool IsDisabled() const override;

    int32_t ChildCount() const { return childrenNodes.size; }
    BehaviourNode& Child(int32_t index) const { return *childrenNodes[index]; }

protected:
    // Drops a child from the walk with the order of the others kept. The node itself lives on
    // with its parent, so nothing that still points at it can dangle.
    void RemoveChildAt(int32_t index) { childrenNodes.RemoveAt(index); }

    core::MFList<BehaviourNode*> childrenNodes;

private:
    std::vector<std::unique_ptr<BehaviourNode>> ownedChildren;
};

}  // namespace ai
