#pragma once
// The command item of one formation a side fields: deploys the formation in the battle's first
// tick, handles the local player's selection of it, turns the player's taps into notifications
// and applies the notifications the tick delivers. The local player's slot-0 item also runs the
// war tutorial's hints while that tutorial is unfinished. Made and owned by PlayerItemManager
// for one battle; it lives until the manager's Clear, after which nothing may call it. State
// changes of the formation happen only in Process, inside ticks. Main thread only.
#include <cstdint>
#include <memory>

#include "battle/Notification.h"
#include "battle/PlayerInfos.h"
#include "battle/WarCommand.h"
#include "core/EventArg.h"
#include "core/FSMMachine_TM.h"
#include "core/grid/WarPos.h"
#include "data/FormationWarData.h"
#include "platform/Math.h"

namespace battle {

class Formation;
class ITutorialMarker;
class PlayerItemManager;

class PlayerItem_Formation {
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

    PlayerItem_Formation(int32_t itemId, PlayerInfos& playerInfos,
                         const data::FormationWarData& formationWarData, PlayerItemManager& manager);
    ~PlayerItem_Formation();
    PlayerItem_Formation(const PlayerItem_Formation&) = delete;
    PlayerItem_Formation& operator=(const PlayerItem_Formation&) = delete;

    bool IsEnd() const { return fsmMachine->State() == core::FSMState::ITEM_END; }
    bool IsDeployed() const { return fsmMachine->State() == core::FSMState::ITEM_DEPLOYED; }
    int32_t SlotIndex() const { return slotIndex; }
    int32_t ItemId() const { return itemId; }
    bool IsPlayer() const { return playerInfos->IsPlayer; }
    // Null until the item deploys.
    Formation* Form() const { return formation; }
    const data::FormationWarData& FormWarData() const { return formationWarData; }
    const PlayerInfos& Infos() const { return *playerInfos; }
    bool IsSelected() const { return isSelected; }
    bool IsTutInProgress() const { return isTutInProgress; }
    core::FSMState State() const { return fsmMachine->State(); }

    void Update_PerTick(int32_t tick);
    // Ends the item: its tutorial marker and its subscriptions go.
    void Destroy();

    // Queues the command for the next tick when it can still apply now: the item's formation
    // lives, a shape index is 0..7, an attack names a live enemy item. The command is this item's
    // (its item id is replaced by this one's).
    void Order(WarCommand command);
    // The documented commands, each an Order.
    void MoveToPos(core::WarPos pos);
    void ATK(const PlayerItem_Formation* enemyItem);
    void ChangeFormation(int32_t formationIndex);

    // Applies a delivered command; one that no longer applies is dropped.
    void Apply(const WarCommand& command);
    // The tap handler while selected; true when the tap was consumed.
    bool ProcessInput(platform::Vec3 screenPos);

    // Called by the manager, which keeps the one selection.
    void OnSelected();
    void OnUnselected();

private:
    void BuildStateMachine();
    void OnItemReady_Start();
    void OnItemReady_Update_PerTick(int32_t tick);
    void OnItemDeployed_Start();
    void OnItemDeployed_Update_PerTick(int32_t tick);
    void OnItemEnd_Start();

    bool IsFormationAlive() const;
    bool CheckIfHandleTutorial() const;
    bool IsLocalSlotZero() const;
    void ShowTutorialHint();
    // Puts the marker on `targetPos`; returns it (null when nothing is shown).
    ITutorialMarker* ShowTutObj(core::WarPos targetPos);
    static void DestroyTutObj();
    void RegisterSelectionCallbacks();
    void UnregisterSelectionCallbacks();
    void OnFormationIndexChosen(core::EventArg arg);
    void OnFormationDismissed(core::EventArg arg);

    int32_t itemId;
    int32_t slotIndex;
    int32_t deploymentTick = 0;
    PlayerInfos* playerInfos;
    data::FormationWarData formationWarData;
    Formation* formation = nullptr;
    std::unique_ptr<core::FSMMachine_TM> fsmMachine;
    bool isSelected = false;
    bool isTutInProgress = false;
    PlayerItemManager& manager;
};

}  // namespace battle
