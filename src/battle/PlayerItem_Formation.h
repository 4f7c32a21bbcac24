#pragma once
// The command item of one formation a side fields: deploys the formation in the battle's first
// tick, queues the commands given to it as notifications and applies the ones the tick delivers.
// The local player's hands on it (selection, taps, the war tutorial's hints) are its
// FormationItemInput. Made and owned by PlayerItemManager for one battle; it lives until the
// manager's Clear, after which nothing may call it. State changes of the formation happen only in
// Apply, inside ticks. Main thread only.
#include <cstdint>
#include <memory>

#include "battle/Notification.h"
#include "battle/PlayerInfos.h"
#include "battle/WarCommand.h"
#include "battle/input/FormationItemInput.h"
#include "core/FSMMachine_TM.h"
#include "core/grid/WarPos.h"
#include "data/FormationWarData.h"

namespace battle {

class Formation;
class PlayerItemManager;

class PlayerItem_Formation {
public:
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
    bool IsSelected() const { return input.IsSelected(); }
    bool IsTutInProgress() const { return input.IsTutInProgress(); }
    FormationItemInput& Input() { return input; }
    // Deployed, with a formation that has not ended.
    bool IsFormationAlive() const;
    core::FSMState State() const { return fsmMachine->State(); }

    void Update_PerTick(int32_t tick);
    // Ends the item: its input lets go of the taps, the tutorial marker and the subscriptions.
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

private:
    void BuildStateMachine();
    void OnItemReady_Start();
    void OnItemReady_Update_PerTick(int32_t tick);
    void OnItemDeployed_Start();
    void OnItemDeployed_Update_PerTick(int32_t tick);
    void OnItemEnd_Start();

    int32_t itemId;
    int32_t slotIndex;
    int32_t deploymentTick = 0;
    PlayerInfos* playerInfos;
    data::FormationWarData formationWarData;
    Formation* formation = nullptr;
    std::unique_ptr<core::FSMMachine_TM> fsmMachine;
    PlayerItemManager& manager;
    // Last: it reads the item's side and slot as it is made.
    FormationItemInput input;
};

}  // namespace battle
