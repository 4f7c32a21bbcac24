/*
 * Gives the base registry's answer: an empty handler for every name.
 */
#include "ai/bt/BehaviourActions.h"

namespace ai {

BehaviourActionHandler BehaviourActions::GetActionHandler(const std::string&) {
    return {};
}

}  // namespace ai
