#pragma once
// The local player's hands on one command item: selecting it, the tap that gives it a move or an
// attack, the shape chosen on the battle screen, and the war tutorial's hints that the local
// player's slot-0 item shows while that tutorial is unfinished. Part of its PlayerItem_Formation
// for the item's life: the manager, which keeps the one selection, selects through it; the item
// forwards its per-tick and ending work here; the commands this builds go through the item's
// Order like any other. Main thread only.
#include <cstdint>

#include "core/EventArg.h"
#include "core/grid/WarPos.h"
#include "platform/Math.h"

namespace battle {

class ITutorialMarker;
class PlayerItem_Formation;
class PlayerItemManager;

class FormationItemInput {
public:
    static constexpr const char* TUT_PREF_PATH = "Prefabs/Tutorial";
    // Ticks between an unselection and the next invitation to select the tutorial formation.
    static constexpr int32_t TUTORIAL_HINT_DELAY_TICKS = 10;
    // How far above its formation the movement hint points, in rows.
    static constexpr int32_t TUTORIAL_MOVEMENT_HINT_ROWS = 7;

    // The next tick at which the tutorial item invites the player to select it; the largest
    // value while it waits for something else. Reset with the manager.
    static int32_t NEXT_TUTORIAL_TICK;
    // The one tutorial marker on the battlefield, or null.
    static ITutorialMarker* TUTORIAL_INS_OBJ;
    // Both of the above back to nothing (a battle's set-up and clearing).
    static void ResetTutorial();

    FormationItemInput(PlayerItem_Formation& item, PlayerItemManager& manager);
    FormationItemInput(const FormationItemInput&) = delete;
    FormationItemInput& operator=(const FormationItemInput&) = delete;

    bool IsSelected() const { return isSelected; }
    bool IsTutInProgress() const { return isTutInProgress; }

    // Called by the manager, which keeps the one selection.
    void OnSelected();
    void OnUnselected();
    // The tap handler while selected; true when the tap was consumed.
    bool ProcessInput(platform::Vec3 screenPos);

    // The deployed item's tick: the tutorial's invitation to select it, when due.
    void Update_PerTick(int32_t tick);
    // The item ends (or goes without ending): its marker, its subscriptions and its tap handler go.
    void OnItemEnd();
    void Detach();

private:
    bool IsLocalSlotZero() const;
    bool CheckIfHandleTutorial() const;
    void ShowTutorialHint();
    // Puts the marker on `targetPos`; returns it (null when nothing is shown).
    ITutorialMarker* ShowTutObj(core::WarPos targetPos);
    static void DestroyTutObj();
    void RegisterSelectionCallbacks();
    void UnregisterSelectionCallbacks();
    void OnFormationIndexChosen(core::EventArg arg);
    void OnFormationDismissed(core::EventArg arg);

    PlayerItem_Formation& item;
    PlayerItemManager& manager;
    bool isSelected = false;
    bool isTutInProgress = false;
};

}  // namespace battle
