/*
 * Ties each UI component class to the name templates use for it, in the shared ComponentTypes
 * registry. The names are plain strings apart from the classes, so changing one breaks the
 * templates that use it, while renaming a class does not.
 */
#include "platform/ui/UIComponents.h"

#include "platform/scene/ComponentTypes.h"
#include "platform/ui/UIAnchor.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEventListener.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPlayOnce.h"
#include "platform/ui/UIProgressBar.h"
#include "platform/ui/UIRoot.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UITexture.h"
#include "platform/ui/UIWidget.h"

namespace platform {

void RegisterUIComponents() {
    ComponentTypes& types = ComponentTypes::Instance();
    // A new component kind needs its own line here before a template can name it.
    types.Register<UIRoot>("UIRoot");
    types.Register<UIWidget>("UIWidget");
    types.Register<UILabel>("UILabel");
    types.Register<UISprite>("UISprite");
    types.Register<UITexture>("UITexture");
    types.Register<UIButton>("UIButton");
    types.Register<UIEventListener>("UIEventListener");
    types.Register<UIProgressBar>("UIProgressBar");
    types.Register<UISlider>("UISlider");
    types.Register<UIInput>("UIInput");
    types.Register<UIAnchor>("UIAnchor");
    types.Register<UIPlayOnce>("UIPlayOnce");
}

}  // namespace platform
