#pragma once
// Turns the context names of a tree description into context objects. The base knows no names;
// a user of the tree derives a registry of its own. Asked only while a tree is being built.
#include <string>

#include "ai/bt/BehaviourOptions.h"

namespace ai {

class BehaviourContexts {
public:
    virtual ~BehaviourContexts() = default;
    // Null for a name the registry does not know.
    virtual BehaviourObjectPtr GetContext(const std::string& contextStr);
};

}  // namespace ai
