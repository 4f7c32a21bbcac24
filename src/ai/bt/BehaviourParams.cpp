/*
 * Supplies the default registry answer: no parameter object, whatever the options hold.
 */
#include "ai/bt/BehaviourParams.h"

namespace ai {

BehaviourObjectPtr BehaviourParams::GetParams(const BehaviourOptions*) {
    return nullptr;
}

}  // namespace ai
