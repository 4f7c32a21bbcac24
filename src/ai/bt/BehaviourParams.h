#pragma once
// Turns the nested "params" maps of a tree description into parameter objects. The base makes
// none; a user of the tree derives a registry of its own. Asked only while a tree is being built.
#include "ai/bt/BehaviourOptions.h"

namespace ai {

class BehaviourParams {
public:
    virtual ~BehaviourParams() = default;
    // `options` is null when the description's value was not an option map.
    virtual BehaviourObjectPtr GetParams(const BehaviourOptions* options);
};

}  // namespace ai
