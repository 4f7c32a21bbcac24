/*
 * Binds the type names used in templates to C++ component classes, so that the template loader can
 * build a screen's components by name. The UI toolkit's and the core's kinds go in first, then the
 * screens' own, with one Register call per class and a string equal to the class name. The
 * function keeps no state itself: the entries live in the shared ComponentTypes instance. A
 * component class added to the screens needs both its include and a line here before a template
 * can use it.
 */
#include "screens/ScreenComponents.h"

#include "core/CoreComponents.h"
#include "platform/scene/ComponentTypes.h"
#include "platform/ui/UIComponents.h"
#include "screens/BookContainerCtrl.h"
#include "screens/CurrencyLblCtrl.h"
#include "screens/MsgItemCtrl.h"
#include "screens/UIAdvert.h"
#include "screens/UIConfirmation.h"
#include "screens/UIGameLoader.h"
#include "screens/UILoading.h"
#include "screens/UIStore.h"
#include "screens/cmd/CMDCandidateCtrl.h"
#include "screens/cmd/FixedAttrBtnCtrl.h"
#include "screens/cmd/FixedAttrDescCtrl.h"
#include "screens/cmd/FixedAttrFieldCtrl.h"
#include "screens/cmd/UICMDDetails.h"
#include "screens/cmd/UICMDSelect.h"
#include "screens/mainmenu/E2OnClickActionCtrl.h"
#include "screens/mainmenu/MainPageLockedSlotCtrl.h"
#include "screens/mainmenu/MainPageSlotCtrl.h"
#include "screens/mainmenu/UIWarSceneSelect.h"
#include "screens/mainmenu/WarSceneSelectController.h"
#include "screens/settings/UICredit.h"
#include "screens/settings/UIPlayerNameSettings.h"
#include "screens/settings/UISettings.h"
#include "screens/war/CountUpDispCtrl.h"
#include "screens/war/FormIndexBtnCtrl.h"
#include "screens/war/FormationPanelCtrl.h"
#include "screens/war/HideFormPanelBtnCtrl.h"
#include "screens/war/UIReplay.h"
#include "screens/war/UIWar.h"
#include "screens/war/UIWarResult.h"
#include "screens/war/WarResultItemCtrl.h"
#include "screens/war/WatchReplayBtnCtrl.h"

namespace screens {

void RegisterScreenComponents() {
    platform::RegisterUIComponents();
    // The windows' hints hide themselves with the start-up behaviours.
    core::RegisterCoreComponents();
    // Register takes the class as a template argument and so works on its full definition, which
    // is why the headers are included above and forward declarations would not do.
    platform::ComponentTypes& types = platform::ComponentTypes::Instance();
    // The string is what templates refer to. When a class is renamed, either its string stays as
    // it is or the templates change with it.
    types.Register<UIConfirmation>("UIConfirmation");
    types.Register<UILoading>("UILoading");
    types.Register<UIGameLoader>("UIGameLoader");
    types.Register<UIStore>("UIStore");
    types.Register<UIAdvert>("UIAdvert");
    types.Register<MsgItemCtrl>("MsgItemCtrl");
    types.Register<CurrencyLblCtrl>("CurrencyLblCtrl");
    types.Register<UIWar>("UIWar");
    types.Register<FormationPanelCtrl>("FormationPanelCtrl");
    // This class and InitialFormBtnCtrl have no header of their own name among the includes; their
    // declarations arrive through the other headers, so an include that looks unneeded may be the
    // one that brings them.
    types.Register<FormationBtnCtrl>("FormationBtnCtrl");
    types.Register<HideFormPanelBtnCtrl>("HideFormPanelBtnCtrl");
    types.Register<InitialFormBtnCtrl>("InitialFormBtnCtrl");
    types.Register<UIWarResult>("UIWarResult");
    types.Register<WatchReplayBtnCtrl>("WatchReplayBtnCtrl");
    types.Register<UIReplay>("UIReplay");
    types.Register<WarResultItemCtrl>("WarResultItemCtrl");
    // The gold and gem displays likewise come from a header with another name, and each is
    // registered as a kind of its own.
    types.Register<GoldDispCtrl>("GoldDispCtrl");
    types.Register<GemDispCtrl>("GemDispCtrl");
    types.Register<WarSceneSelectController>("WarSceneSelectController");
    types.Register<UIWarSceneSelect>("UIWarSceneSelect");
    types.Register<MainPageSlotCtrl>("MainPageSlotCtrl");
    types.Register<MainPageLockedSlotCtrl>("MainPageLockedSlotCtrl");
    types.Register<E2OnClickActionCtrl>("E2OnClickActionCtrl");
    types.Register<BookContainerCtrl>("BookContainerCtrl");
    types.Register<UICMDSelect>("UICMDSelect");
    types.Register<CMDCandidateCtrl>("CMDCandidateCtrl");
    types.Register<UICMDDetails>("UICMDDetails");
    types.Register<FixedAttrFieldCtrl>("FixedAttrFieldCtrl");
    types.Register<FixedAttrBtnCtrl>("FixedAttrBtnCtrl");
    types.Register<FixedAttrDescCtrl>("FixedAttrDescCtrl");
    types.Register<UISettings>("UISettings");
    types.Register<UIPlayerNameSettings>("UIPlayerNameSettings");
    types.Register<UICredit>("UICredit");
}

}  // namespace screens
