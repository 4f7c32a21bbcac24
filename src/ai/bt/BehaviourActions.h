#pragma once
// Turns the action names of a tree description into callables. The base knows no names; a user
// of the tree derives a registry of its own. Asked only while a tree is being built.
#include <functional>
#include <string>

#include "ai/bt/BehaviourOptions.h"
#include "ai/bt/BehaviourStatus.h"

namespace ai {

class BehaviourActions {
public:
    // (context, actionParams), either may be null; must return one of the three statuses.
    using BehaviourActionHandler =
        std::function<BehaviourStatus(BehaviourObject* context, BehaviourObject* actionParams)>;

    virtual ~BehaviourActions() = default;
    // An empty handler stands for "no such action".
    virtual BehaviourActionHandler GetActionHandler(const std::string& actionTypeStr);
};

using BehaviourActionHandler = BehaviourActions::BehaviourActionHandler;

}  // namespace ai
