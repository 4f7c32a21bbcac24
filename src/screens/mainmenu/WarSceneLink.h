#pragma once
// The screens' two roads into the war lifecycle: open the battle scene with a battle type
// (0 normal, 1 campaign) and quit the running battle. Kept in one place so that every button
// reaches the battle the same way. Main thread only.
#include <cstdint>

namespace screens {

class WarSceneLink {
public:
    static void OpenWarScene(int32_t battleType);
    static void QuitWar();
};

}  // namespace screens
