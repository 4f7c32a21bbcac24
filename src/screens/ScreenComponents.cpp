#include "screens/ScreenComponents.h"

#include "platform/scene/ComponentTypes.h"
#include "platform/ui/UIComponents.h"
#include "screens/CurrencyLblCtrl.h"
#include "screens/MsgItemCtrl.h"
#include "screens/UIAdvert.h"
#include "screens/UIConfirmation.h"
#include "screens/UIGameLoader.h"
#include "screens/UILoading.h"
#include "screens/UIStore.h"

namespace screens {

void RegisterScreenComponents() {
    platform::RegisterUIComponents();
    platform::ComponentTypes& types = platform::ComponentTypes::Instance();
    types.Register<UIConfirmation>("UIConfirmation");
    types.Register<UILoading>("UILoading");
    types.Register<UIGameLoader>("UIGameLoader");
    types.Register<UIStore>("UIStore");
    types.Register<UIAdvert>("UIAdvert");
    types.Register<MsgItemCtrl>("MsgItemCtrl");
    types.Register<CurrencyLblCtrl>("CurrencyLblCtrl");
}

}  // namespace screens
