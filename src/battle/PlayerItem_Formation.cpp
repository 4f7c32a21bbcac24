#include "battle/PlayerItem_Formation.h"

#include <limits>

#include "battle/Formation.h"
#include "battle/FormationManager.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerManager.h"
#include "battle/TickManager.h"
#include "battle/WarScene.h"
#include "battle/WarUtils.h"
#include "battle/hooks/BattleHooks.h"
#include "battle/hooks/CommandItemHooks.h"
#include "core/ClientEventManager.h"

namespace battle {

using core::FSMEvent;
using core::FSMState;
using core::WarPos;

namespace {

constexpr int32_t NEVER = std::numeric_limits<int32_t>::max();

// The enemy item an attack may still target: live, deployed, of the other side.
bool IsLiveEnemy(const PlayerItem_Formation* enemy, bool ofPlayer) {
    return enemy != nullptr && !enemy->IsEnd() && enemy->Form() != nullptr && !enemy->Form()->IsEnd() &&
           enemy->IsPlayer() != ofPlayer;
}

}  // namespace

int32_t PlayerItem_Formation::NEXT_TUTORIAL_TICK = NEVER;
ITutorialMarker* PlayerItem_Formation::TUTORIAL_INS_OBJ = nullptr;

PlayerItem_Formation::PlayerItem_Formation(int32_t itemId_, PlayerInfos& playerInfos_,
                                           const data::FormationWarData& formationWarData_,
                                           PlayerItemManager& manager_)
    : itemId(itemId_),
      slotIndex(formationWarData_.SlotIndex),
      playerInfos(&playerInfos_),
      formationWarData(formationWarData_),
      manager(manager_) {
    isTutInProgress = CheckIfHandleTutorial();
    if (isTutInProgress) NEXT_TUTORIAL_TICK = -1;
    BuildStateMachine();
}

PlayerItem_Formation::~PlayerItem_Formation() {
    // An item freed without ending must not leave its callbacks behind.
    if (!IsEnd()) {
        UnregisterSelectionCallbacks();
        if (manager.WarInputCtrl())
            manager.WarInputCtrl()->UnregisterClickHandler(
                InputHandler(this, &PlayerItem_Formation::ProcessInput));
    }
}

void PlayerItem_Formation::BuildStateMachine() {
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
    for (FSMState state : {FSMState::ITEM_READY, FSMState::ITEM_DEPLOYED, FSMState::ITEM_END})
        (*empty)[state] = nullptr;

    auto perTick = std::make_shared<core::StateFuncDict_TM>();
    (*perTick)[FSMState::ITEM_READY] = [this](int32_t tick) { OnItemReady_Update_PerTick(tick); };
    (*perTick)[FSMState::ITEM_DEPLOYED] = [this](int32_t tick) { OnItemDeployed_Update_PerTick(tick); };

    fsmMachine =
        std::make_unique<core::FSMMachine_TM>(events, starts, empty, perTick, empty, FSMState::ITEM_READY);
}

// ---------------------------------------------------------------- states

void PlayerItem_Formation::OnItemReady_Start() {
    deploymentTick = 0;
}

void PlayerItem_Formation::OnItemReady_Update_PerTick(int32_t tick) {
    if (tick >= deploymentTick) fsmMachine->OnEvent(FSMEvent::ITEM_DEPLOY);
}

void PlayerItem_Formation::OnItemDeployed_Start() {
    const WarPos startPos = WarScene::GetDefaultFormationOriginPos(
        IsPlayer(), slotIndex, formationWarData.BaseData->DeploymentSpaceCols);
    const int32_t orientation =
        IsPlayer() ? WarUtils::ORIENTATION_INDEX_LEFT : WarUtils::ORIENTATION_INDEX_RIGHT;
    formation = manager.Formations()->CreateFormation(formationWarData, startPos, orientation, *playerInfos);
}

void PlayerItem_Formation::OnItemDeployed_Update_PerTick(int32_t tick) {
    if (!isTutInProgress || tick < NEXT_TUTORIAL_TICK) return;
    NEXT_TUTORIAL_TICK = NEVER;
    const IWarTutorialSteps& steps = CommandItemHooks::TutorialSteps();
    if (steps.IsTutorialFinished(WarTutorialStep::WAR_CMD_FORMATION) &&
        steps.IsTutorialFinished(WarTutorialStep::WAR_CMD_MOVEMENT) &&
        steps.IsTutorialFinished(WarTutorialStep::WAR_CMD_ATK)) {
        isTutInProgress = false;
        return;
    }
    if (!IsFormationAlive()) return;
    if (ITutorialMarker* marker = ShowTutObj(formation->CurPos())) marker->LockTarget(formation);
}

void PlayerItem_Formation::OnItemEnd_Start() {
    if (IsLocalSlotZero()) DestroyTutObj();
    UnregisterSelectionCallbacks();
    // A selected item ending must not stay on the tap stack.
    if (manager.WarInputCtrl())
        manager.WarInputCtrl()->UnregisterClickHandler(
            InputHandler(this, &PlayerItem_Formation::ProcessInput));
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

void PlayerItem_Formation::Order(WarCommand command) {
    if (!IsFormationAlive()) return;
    std::visit([this](auto& c) { c.itemId = itemId; }, command);
    if (const auto* attack = std::get_if<AttackCommand>(&command)) {
        if (!IsLiveEnemy(manager.FindPlayerItem(attack->enemyItemId), IsPlayer())) return;
    } else if (const auto* change = std::get_if<ChangeFormationCommand>(&command)) {
        if (change->formationIndex < 0 || change->formationIndex >= data::FORMATION_COUNT_PER_CMD) return;
    }
    manager.NotifyCommand(command);
    if (const auto* change = std::get_if<ChangeFormationCommand>(&command);
        change && isSelected && manager.Scene() != nullptr) {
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
    if (enemyItem != nullptr) Order(AttackCommand{itemId, enemyItem->itemId});
}

void PlayerItem_Formation::ChangeFormation(int32_t formationIndex) {
    Order(ChangeFormationCommand{itemId, formationIndex});
}

void PlayerItem_Formation::Apply(const WarCommand& command) {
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

// ---------------------------------------------------------------- input and selection

bool PlayerItem_Formation::ProcessInput(platform::Vec3 screenPos) {
    if (!IsFormationAlive()) return false;
    WarScene* scene = manager.Scene();
    WarPos cell;
    if (scene == nullptr || !scene->ConvertScreenPosToScenePos(screenPos.x, screenPos.y, cell)) return true;
    IWarTutorialSteps& steps = CommandItemHooks::TutorialSteps();
    if (const PlayerItem_Formation* enemy = scene->GetEnemyItemByTappedPos(cell)) {
        steps.FinishTutorial(WarTutorialStep::WAR_CMD_ATK);
        Order(AttackCommand{itemId, enemy->itemId});
    } else {
        steps.FinishTutorial(WarTutorialStep::WAR_CMD_MOVEMENT);
        Order(MoveCommand{itemId, cell});
    }
    manager.OnUnselectedPlayerFormationItem(this);
    return true;
}

void PlayerItem_Formation::OnSelected() {
    if (isSelected) return;
    isSelected = true;
    if (formation != nullptr) formation->ToggleHighlight(true);
    manager.Events().FireEvent(core::ClientEvent::CE_FORM_ITEM_SELECTED, this);
    RegisterSelectionCallbacks();
    if (manager.WarInputCtrl())
        manager.WarInputCtrl()->RegisterClickHandler(InputHandler(this, &PlayerItem_Formation::ProcessInput));
    DestroyTutObj();
    NEXT_TUTORIAL_TICK = NEVER;
    if (isTutInProgress) ShowTutorialHint();
}

void PlayerItem_Formation::ShowTutorialHint() {
    const IWarTutorialSteps& steps = CommandItemHooks::TutorialSteps();
    if (!steps.IsTutorialFinished(WarTutorialStep::WAR_CMD_FORMATION)) {
        // Without a battle screen there is no panel to point at.
        if (IWarScreen* screen = CommandItemHooks::Screen()) screen->ShowFormTutorial();
        return;
    }
    if (!IsFormationAlive()) return;
    if (!steps.IsTutorialFinished(WarTutorialStep::WAR_CMD_MOVEMENT)) {
        WarPos target = formation->CurPos();
        target.Row -= TUTORIAL_MOVEMENT_HINT_ROWS;
        if (manager.Scene() != nullptr) target = manager.Scene()->AdjustPosToSceneMapPos(target);
        ShowTutObj(target);
        return;
    }
    if (!steps.IsTutorialFinished(WarTutorialStep::WAR_CMD_ATK)) {
        // With every enemy gone there is nothing to point the attack hint at.
        for (Formation* enemy : manager.Formations()->GetEnemyFormationList(IsPlayer())) {
            if (enemy == nullptr || enemy->IsEnd()) continue;
            if (ITutorialMarker* marker = ShowTutObj(enemy->CurPos())) marker->LockTarget(enemy);
            return;
        }
    }
}

void PlayerItem_Formation::OnUnselected() {
    if (!isSelected) return;
    isSelected = false;
    if (formation != nullptr) formation->ToggleHighlight(false);
    DestroyTutObj();
    NEXT_TUTORIAL_TICK = (manager.Ticks() ? manager.Ticks()->CurTick() : 0) + TUTORIAL_HINT_DELAY_TICKS;
    manager.Events().FireEvent(core::ClientEvent::CE_FORM_ITEM_UNSELECTED, this);
    UnregisterSelectionCallbacks();
    if (manager.WarInputCtrl())
        manager.WarInputCtrl()->UnregisterClickHandler(
            InputHandler(this, &PlayerItem_Formation::ProcessInput));
}

void PlayerItem_Formation::RegisterSelectionCallbacks() {
    auto& events = manager.Events();
    events.Register(core::ClientEvent::CE_FORMATION_INDEX_CHOSEN,
                    core::ClientEventCallback(this, &PlayerItem_Formation::OnFormationIndexChosen));
    events.Register(core::ClientEvent::CE_FORMATION_DISMISSED,
                    core::ClientEventCallback(this, &PlayerItem_Formation::OnFormationDismissed));
}

void PlayerItem_Formation::UnregisterSelectionCallbacks() {
    auto& events = manager.Events();
    events.Unregister(core::ClientEvent::CE_FORMATION_INDEX_CHOSEN,
                      core::ClientEventCallback(this, &PlayerItem_Formation::OnFormationIndexChosen));
    events.Unregister(core::ClientEvent::CE_FORMATION_DISMISSED,
                      core::ClientEventCallback(this, &PlayerItem_Formation::OnFormationDismissed));
}

void PlayerItem_Formation::OnFormationIndexChosen(core::EventArg arg) {
    if (!arg.IsInt()) return;
    if (IWarScreen* screen = CommandItemHooks::Screen()) screen->HideFormTutorial();
    CommandItemHooks::TutorialSteps().FinishTutorial(WarTutorialStep::WAR_CMD_FORMATION);
    Order(ChangeFormationCommand{itemId, arg.Int()});
    manager.OnUnselectedPlayerFormationItem(this);
}

void PlayerItem_Formation::OnFormationDismissed(core::EventArg arg) {
    if (formation != nullptr && arg.As<Formation>() == formation)
        manager.OnUnselectedPlayerFormationItem(this);
}

// ---------------------------------------------------------------- tutorial

bool PlayerItem_Formation::IsLocalSlotZero() const {
    return playerInfos->PlayerId == PlayerManager::MyId && slotIndex == 0;
}

bool PlayerItem_Formation::CheckIfHandleTutorial() const {
    return IsLocalSlotZero() &&
           !CommandItemHooks::TutorialSteps().IsTutorialFinished(WarTutorialStep::WAR_TUTORIAL);
}

ITutorialMarker* PlayerItem_Formation::ShowTutObj(WarPos targetPos) {
    DestroyTutObj();
    WarScene* scene = manager.Scene();
    if (scene == nullptr) return nullptr;
    const platform::Vec3 worldPos =
        scene->ConvertScenePosToWorldPos(targetPos.Row, targetPos.Col, WarUtils::WAR_TUTORIAL_EFFECT_POS_Z);
    TUTORIAL_INS_OBJ = CommandItemHooks::TutorialMarkers().CreateTutorialMarker(
        TUT_PREF_PATH, worldPos, BattleHooks::Particles().StandParticleRot());
    return TUTORIAL_INS_OBJ;
}

void PlayerItem_Formation::DestroyTutObj() {
    if (TUTORIAL_INS_OBJ == nullptr) return;
    ITutorialMarker* marker = TUTORIAL_INS_OBJ;
    TUTORIAL_INS_OBJ = nullptr;
    marker->Destroy();
}

}  // namespace battle
