/*
 * Gives the base registry's answer: null for every context name.
 */
#include "ai/bt/BehaviourContexts.h"

namespace ai {

BehaviourObjectPtr BehaviourContexts::GetContext(const std::string&) {
    return nullptr;
}

}  // namespace ai
