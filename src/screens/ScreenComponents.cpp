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
#include "screens/mainmenu/E2OnClickActionCtrl.h"
#include "screens/mainmenu/MainPageLockedSlotCtrl.h"
#include "screens/mainmenu/MainPageSlotCtrl.h"
#include "screens/mainmenu/UIWarSceneSelect.h"
#include "screens/mainmenu/WarSceneSelectController.h"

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
    types.Register<WarSceneSelectController>("WarSceneSelectController");
    types.Register<UIWarSceneSelect>("UIWarSceneSelect");
    types.Register<MainPageSlotCtrl>("MainPageSlotCtrl");
    types.Register<MainPageLockedSlotCtrl>("MainPageLockedSlotCtrl");
    types.Register<E2OnClickActionCtrl>("E2OnClickActionCtrl");
}

}  // namespace screens
