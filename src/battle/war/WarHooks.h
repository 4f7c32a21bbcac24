#pragma once
// Where the war lifecycle finds what lives above the battle: the side AIs, the presentation's
// battle managers, the windows and the records. Installed once at start-up by the application
// (Install...(nullptr) before the implementation goes); until then the side AIs, windows and
// presentation are absent or silent, and the records are missing (a battle cannot match its
// sides without them). The lifecycle asks each time and never keeps the pointers. Main thread
// only.
#include "battle/hooks/IWarPresentation.h"
#include "battle/war/IWarRecords.h"
#include "battle/war/IWarScreens.h"
#include "battle/war/IWarSideAIs.h"

namespace battle {

class WarHooks {
public:
    // Never null: a silent set of slots when nothing is installed (no side AI is ever made).
    static IWarSideAIs& SideAIs();
    static IWarPresentation& Presentation();
    static IWarScreens& Screens();
    // Null until installed.
    static IWarRecords* Records();
    // The slots with no side AI and the presentation that shows nothing, whatever is installed:
    // for battles nobody watches.
    static IWarSideAIs& NoSideAIs();
    static IWarPresentation& SilentPresentation();

    static void InstallSideAIs(IWarSideAIs* sideAIs);
    static void InstallPresentation(IWarPresentation* presentation);
    static void InstallScreens(IWarScreens* screens);
    static void InstallRecords(IWarRecords* records);
};

}  // namespace battle
