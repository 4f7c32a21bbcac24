#include "screens/ScreenComponents.h"

#include "platform/scene/ComponentTypes.h"
#include "platform/ui/UIComponents.h"
#include "screens/CountUpDispCtrl.h"
#include "screens/CurrencyLblCtrl.h"
#include "screens/FormIndexBtnCtrl.h"
#include "screens/FormationPanelCtrl.h"
#include "screens/HideFormPanelBtnCtrl.h"
#include "screens/MsgItemCtrl.h"
#include "screens/UIAdvert.h"
#include "screens/UIConfirmation.h"
#include "screens/UIGameLoader.h"
#include "screens/UILoading.h"
#include "screens/UIStore.h"
#include "screens/UIWar.h"
#include "screens/UIWarResult.h"
#include "screens/WarResultItemCtrl.h"
#include "screens/WarTutorialPrefCtrl.h"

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
    types.Register<UIWar>("UIWar");
    types.Register<FormationPanelCtrl>("FormationPanelCtrl");
    types.Register<FormationBtnCtrl>("FormationBtnCtrl");
    types.Register<HideFormPanelBtnCtrl>("HideFormPanelBtnCtrl");
    types.Register<InitialFormBtnCtrl>("InitialFormBtnCtrl");
    types.Register<UIWarResult>("UIWarResult");
    types.Register<WarResultItemCtrl>("WarResultItemCtrl");
    types.Register<GoldDispCtrl>("GoldDispCtrl");
    types.Register<GemDispCtrl>("GemDispCtrl");
    types.Register<WarTutorialPrefCtrl>("WarTutorialPrefCtrl");
}

}  // namespace screens
