#pragma once
// A behaviour-tree node. As a leaf it runs one action; derived kinds combine children.
// Built once from an option map through GetNodeByOptions and then stepped by its parent or the
// tree; nodes keep their progress (counter, indexes) between steps. A node owns its children;
// nodes are neither copied nor moved. Game thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ai/bt/BehaviourActions.h"
#include "ai/bt/BehaviourContexts.h"
#include "ai/bt/BehaviourOptions.h"
#include "ai/bt/BehaviourParams.h"
#include "ai/bt/BehaviourStatus.h"

namespace ai {

class BehaviourNode {
public:
    static constexpr const char* ACTION_KEY = "action";
    static constexpr const char* ACTION_CONTEXT_KEY = "context";
    static constexpr const char* ACTION_PARAMS_KEY = "params";
    static constexpr const char* CHILDREN_KEY = "children";
    static constexpr const char* COUNTER_KEY = "counter";
    static constexpr const char* NODE_KEY = "node";

    // Builds the node kind named by "node" (a kind name or its number; any number other than
    // 1..6 makes a leaf). A missing or unreadable "node", or a composite without its children,
    // throws DataError and no node is made.
    static std::unique_ptr<BehaviourNode> GetNodeByOptions(BehaviourActions& actions,
                                                           BehaviourContexts& contexts,
                                                           BehaviourParams& behaviourParams,
                                                           const BehaviourOptions& options);

    BehaviourNode(BehaviourActions& actions, BehaviourContexts& contexts, BehaviourParams& behaviourParams,
                  const BehaviourOptions& options);
    virtual ~BehaviourNode() = default;
    BehaviourNode(const BehaviourNode&) = delete;
    BehaviourNode& operator=(const BehaviourNode&) = delete;

    // True when there is nothing to run, or when a set counter limit has been reached;
    // a parent drops a disabled child after the child's next success.
    virtual bool IsDisabled() const;
    virtual void Reset();
    virtual BehaviourStatus DoAction(BehaviourObject* context);

    int32_t Counter() const { return counter; }
    int32_t MaxCounter() const { return maxCounter; }
    BehaviourObject* ActionContext() const { return actionContext.get(); }
    BehaviourObject* ActionParams() const { return actionParams.get(); }
    bool HasActionHandler() const { return static_cast<bool>(actionHandler); }

protected:
    bool CounterLimitReached() const { return maxCounter != 0 && counter >= maxCounter; }
    // Handlers are user code; a value outside the three statuses would derail every parent.
    static BehaviourStatus CheckStatus(BehaviourStatus status, std::string_view who);
    // Builds one child, prefixing any construction error with where the child sits.
    static std::unique_ptr<BehaviourNode> BuildChild(BehaviourActions& actions, BehaviourContexts& contexts,
                                                     BehaviourParams& behaviourParams,
                                                     const BehaviourOptions& options, std::string_view where);

    BehaviourActionHandler actionHandler;
    BehaviourObjectPtr actionContext;
    BehaviourObjectPtr actionParams;
    int32_t counter = 0;
    int32_t maxCounter = 0;
    std::string actionName;
};

}  // namespace ai
