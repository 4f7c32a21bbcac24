/*
 * Has the event system forget a dying interactive, whose raw pointer it may hold as fallback
 * receiver.
 */
#include "platform/ui/UIInteractive.h"

#include "platform/ui/UIEventSystem.h"

namespace platform {

UIInteractive::~UIInteractive() {
    UIEventSystem::Instance().Forget(*this);
}

}  // namespace platform
