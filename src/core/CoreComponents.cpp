/*
 * Ties each start-up behaviour class to the type name it declares itself, in the one shared
 * registry, so a name is changed in the class and not here.
 */
#include "core/CoreComponents.h"

#include "core/AutoDestroy.h"
#include "core/AutoHide.h"
#include "core/GameState.h"
#include "core/TapToHide.h"
#include "platform/scene/ComponentTypes.h"

namespace core {

void RegisterCoreComponents() {
    auto& types = platform::ComponentTypes::Instance();
    types.Register<GameState>(GameState::COMPONENT_TYPE);
    types.Register<AutoDestroy>(AutoDestroy::COMPONENT_TYPE);
    types.Register<AutoHide>(AutoHide::COMPONENT_TYPE);
    types.Register<TapToHide>(TapToHide::COMPONENT_TYPE);
}

}  // namespace core
