/*
 * Both calls only write a log line and return, so a caller must not expect the scene or a battle
 * to change.
 */
#include "screens/mainmenu/WarSceneLink.h"

#include "platform/Log.h"

namespace screens {

void WarSceneLink::OpenWarScene(int32_t battleType) {
    platform::Log(platform::LogCategory::Ui,
                  "Open battle of type {} - the war lifecycle is not in the game yet", battleType);
}

void WarSceneLink::QuitWar() {
    platform::Log(platform::LogCategory::Ui, "Quit battle - the war lifecycle is not in the game yet");
}

}  // namespace screens
