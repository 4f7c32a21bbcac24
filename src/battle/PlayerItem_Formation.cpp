/*
 * Takes one formation from waiting through deployment to its end, and keeps giving a command apart
 * from carrying it out. Order stamps the command with this item's id, checks it and queues it
 * through the manager. When a tick delivers it, Apply checks the situation again and calls the
 * formation, because things can change between the two. The state machine decides what a tick
 * does: deploy while ready, feed the input once deployed. Items refer to each other by id and look
 * the other up through the manager when needed.
 */
#include "battle/PlayerItem_Formation.h"

#include "battle/Formation.h"
#include "battle/FormationManager.h"
#include "battle/PlayerItemManager.h"
#include "battle/WarScene.h"
#include "battle/WarUtils.h"
#include "battle/hooks/CommandItemHooks.h"

namespace battle {

using core::FSMEvent;
using core::FSMState;
using core::WarPos;

namespace {

// The enemy item an attack may still target: live, deployed, of the other side.
bool IsLiveEnemy(const PlayerItem_Formation* enemy, bool ofPlayer) {
    // The order of the tests matters: Form() is null until the item deploys, so it is tested
    // before the formation's own IsEnd is read. Item and formation end separately, hence both
    // checks.
    return enemy != nullptr && !enemy->IsEnd() && enemy->Form() != nullptr && !enemy->Form()->IsEnd() &&
           enemy->IsPlayer() != ofPlayer;
}

}  // namespace

// The war data is copied, while the side record and the manager are referenced and must outlive
// the item. The input is built before the state machine exists, so its constructor must not ask
// this item for its state.
PlayerItem_Formation::PlayerItem_Formation(int32_t itemId_, PlayerInfos& playerInfos_,
                                           const data::FormationWarData& formationWarData_,
                                           PlayerItemManager& manager_)
    : itemId(itemId_),
      slotIndex(formationWarData_.SlotIndex),
      playerInfos(&playerInfos_),
      formationWarData(formationWarData_),
      manager(manager_),
      input(*this, manager_) {
    BuildStateMachine();
}

PlayerItem_Formation::~PlayerItem_Formation() {
    // An item freed without ending must not leave its callbacks behind.
    if (!IsEnd()) input.Detach();
}

void PlayerItem_Formation::BuildStateMachine() {
    // Ending is possible before deployment as well as after it. ITEM_END has no way out, so an
    // ended item is not revived.
    auto events = std::make_shared<core::StateEventDict>();
    (*events)[FSMState::ITEM_READY] = {{FSMEvent::ITEM_DEPLOY, FSMState::ITEM_DEPLOYED},
                                       {FSMEvent::ITEM_END, FSMState::ITEM_END}};
    (*events)[FSMState::ITEM_DEPLOYED] = {{FSMEvent::ITEM_END, FSMState::ITEM_END}};
    (*events)[FSMState::ITEM_END] = {};

    auto starts = std::make_shared<core::StateFuncDict>();
    (*starts)[FSMState::ITEM_READY] = [this] { OnItemReady_Start(); };
    (*starts)[FSMState::ITEM_DEPLOYED] = [this] { OnItemDeployed_Start(); };
    (*starts)[FSMState::ITEM_END] = [this] { OnItemEnd_Start(); };

    auto empty = std::make_shared<core::StateFuncDict>();
    // The machine takes two callback tables this item has no use for; one table with a null entry
    // per state fills both places.
    for (FSMState state : {FSMState::ITEM_READY, FSMState::ITEM_DEPLOYED, FSMState::ITEM_END})
        (*empty)[state] = nullptr;

    // ITEM_END has no entry: an ended item has no work in a tick.
    auto perTick = std::make_shared<core::StateFuncDict_TM>();
    (*perTick)[FSMState::ITEM_READY] = [this](int32_t tick) { OnItemReady_Update_PerTick(tick); };
    (*perTick)[FSMState::ITEM_DEPLOYED] = [this](int32_t tick) { OnItemDeployed_Update_PerTick(tick); };

    fsmMachine =
        std::make_unique<core::FSMMachine_TM>(events, starts, empty, perTick, empty, FSMState::ITEM_READY);
}

// ---------------------------------------------------------------- states

void PlayerItem_Formation::OnItemReady_Start() {
    // With 0 here, the first tick that reaches the item satisfies tick >= deploymentTick, whether
    // ticks count from 0 or from 1.
    deploymentTick = 0;
}

void PlayerItem_Formation::OnItemReady_Update_PerTick(int32_t tick) {
    if (tick >= deploymentTick) fsmMachine->OnEvent(FSMEvent::ITEM_DEPLOY);
}

void PlayerItem_Formation::OnItemDeployed_Start() {
    // The start cell follows from the side, the slot and the columns reserved for deployment, so
    // the item needs its war data but no position from outside.
    const WarPos startPos = WarScene::GetDefaultFormationOriginPos(
        IsPlayer(), slotIndex, formationWarData.BaseData->DeploymentSpaceCols);
    const int32_t orientation =
        IsPlayer() ? WarUtils::ORIENTATION_INDEX_LEFT : WarUtils::ORIENTATION_INDEX_RIGHT;
    // Needs the manager's formation manager, which is there between ApplyWarDatas and Clear. The
    // pointer is not owned here and is not reset when the item ends, so Form() can return a
    // formation that has itself ended.
    formation = manager.Formations()->CreateFormation(formationWarData, startPos, orientation, *playerInfos);
}

void PlayerItem_Formation::OnItemDeployed_Update_PerTick(int32_t tick) {
    input.Update_PerTick(tick);
}

void PlayerItem_Formation::OnItemEnd_Start() {
    input.OnItemEnd();
}

void PlayerItem_Formation::Update_PerTick(int32_t tick) {
    fsmMachine->Update_PerTick(tick);
}

void PlayerItem_Formation::Destroy() {
    fsmMachine->OnEvent(FSMEvent::ITEM_END);
}

// ---------------------------------------------------------------- commands

bool PlayerItem_Formation::IsFormationAlive() const {
    return IsDeployed() && formation != nullptr && !formation->IsEnd();
}

// The command is taken by value because its item id is overwritten. Commands that fail a check are
// dropped silently; the caller gets no result.
void PlayerItem_Formation::Order(WarCommand command) {
    if (!IsFormationAlive()) return;
    // Each command type carries an itemId, so one generic visitor stamps whichever is held, and a
    // caller cannot order another item about through this one.
    std::visit([this](auto& c) { c.itemId = itemId; }, command);
    if (const auto* attack = std::get_if<AttackCommand>(&command)) {
        if (!IsLiveEnemy(manager.FindPlayerItem(attack->enemyItemId), IsPlayer())) return;
    } else if (const auto* change = std::get_if<ChangeFormationCommand>(&command)) {
        if (change->formationIndex < 0 || change->formationIndex >= data::FORMATION_COUNT_PER_CMD) return;
    }
    manager.NotifyCommand(command);
    // The particle appears at once, while the shape itself changes when the command is applied. It
    // is for the selected item, and a battle without a scene skips it.
    if (const auto* change = std::get_if<ChangeFormationCommand>(&command);
        change && input.IsSelected() && manager.Scene() != nullptr) {
        const WarPos pos = formation->CurPos();
        CommandItemHooks::FormParticles().ShowFormParticle(
            change->formationIndex,
            manager.Scene()->ConvertScenePosToWorldPos(pos.Row, pos.Col, WarUtils::FORM_PARTICLE_POS_Z));
    }
}

void PlayerItem_Formation::MoveToPos(WarPos pos) {
    Order(MoveCommand{itemId, pos});
}

void PlayerItem_Formation::ATK(const PlayerItem_Formation* enemyItem) {
    // The command carries the enemy's id, not its pointer, so Apply finds out afresh whether that
    // enemy still exists.
    if (enemyItem != nullptr) Order(AttackCommand{itemId, enemyItem->itemId});
}

void PlayerItem_Formation::ChangeFormation(int32_t formationIndex) {
    Order(ChangeFormationCommand{itemId, formationIndex});
}

void PlayerItem_Formation::Apply(const WarCommand& command) {
    // The formation may have ended after the command was queued; such a command is dropped here.
    if (!IsFormationAlive()) return;
    if (const auto* change = std::get_if<ChangeFormationCommand>(&command)) {
        formation->ChangeFormation(change->formationIndex);
    } else if (const auto* move = std::get_if<MoveCommand>(&command)) {
        formation->MoveTo(move->target);
    } else if (const auto* attack = std::get_if<AttackCommand>(&command)) {
        // Tested again here: the enemy may have ended, and a crafted notification may name a friend.
        const PlayerItem_Formation* enemy = manager.FindPlayerItem(attack->enemyItemId);
        if (IsLiveEnemy(enemy, IsPlayer())) formation->ATK(enemy->formation);
    }
}

}  // namespace battle
