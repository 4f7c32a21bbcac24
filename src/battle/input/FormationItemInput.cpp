/*
 * Turns the local player's gestures on one command item into attack, move and shape commands, and
 * leads a new player through those three with markers and a panel hint. Selecting the item puts
 * its tap handler and two event callbacks in place. A tap or a chosen shape then records the
 * tutorial step, gives the order and asks the manager to unselect, which takes them out again. The
 * marker and the next invitation tick are static, so all items share them, while the per-item
 * tutorial flag decides who shows hints.
 */
#include "battle/input/FormationItemInput.h"

#include <limits>

#include "battle/Formation.h"
#include "battle/FormationManager.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerItem_Formation.h"
#include "battle/PlayerManager.h"
#include "battle/TickManager.h"
#include "battle/WarCommand.h"
#include "battle/WarScene.h"
#include "battle/WarUtils.h"
#include "battle/hooks/BattleHooks.h"
#include "battle/hooks/CommandItemHooks.h"
#include "battle/input/WarInputController.h"
#include "core/ClientEventManager.h"

namespace battle {

using core::WarPos;

namespace {
// Larger than any tick a battle reaches, so the due test in Update_PerTick keeps failing until an
// unselection sets a real tick.
constexpr int32_t NEVER = std::numeric_limits<int32_t>::max();
}  // namespace

int32_t FormationItemInput::NEXT_TUTORIAL_TICK = NEVER;
ITutorialMarker* FormationItemInput::TUTORIAL_INS_OBJ = nullptr;

// Must run before the battle's items are constructed: a later reset would overwrite the -1 set by
// the constructor, and the first invitation would not come.
void FormationItemInput::ResetTutorial() {
    NEXT_TUTORIAL_TICK = NEVER;
    TUTORIAL_INS_OBJ = nullptr;
}

FormationItemInput::FormationItemInput(PlayerItem_Formation& item_, PlayerItemManager& manager_)
    : item(item_), manager(manager_) {
    isTutInProgress = CheckIfHandleTutorial();
    // Any tick from 0 up passes the due test, so the invitation comes with the item's first tick.
    if (isTutInProgress) NEXT_TUTORIAL_TICK = -1;
}

// ---------------------------------------------------------------- taps and selection

bool FormationItemInput::ProcessInput(platform::Vec3 screenPos) {
    // Not consumed: a dead formation can take no order.
    if (!item.IsFormationAlive()) return false;
    WarScene* scene = manager.Scene();
    WarPos cell;
    // A tap that gives no cell is still consumed, and the item stays selected.
    if (scene == nullptr || !scene->ConvertScreenPosToScenePos(screenPos.x, screenPos.y, cell)) return true;
    IWarTutorialSteps& steps = CommandItemHooks::TutorialSteps();
    if (const PlayerItem_Formation* enemy = scene->GetEnemyItemByTappedPos(cell)) {
        steps.FinishTutorial(WarTutorialStep::WAR_CMD_ATK);
        item.Order(AttackCommand{item.ItemId(), enemy->ItemId()});
    } else {
        steps.FinishTutorial(WarTutorialStep::WAR_CMD_MOVEMENT);
        item.Order(MoveCommand{item.ItemId(), cell});
    }
    // Comes after the step is recorded and the order given, so the next invitation check already
    // sees the step as finished.
    manager.OnUnselectedPlayerFormationItem(&item);
    return true;
}

void FormationItemInput::OnSelected() {
    if (isSelected) return;
    isSelected = true;
    if (item.Form() != nullptr) item.Form()->ToggleHighlight(true);
    manager.Events().FireEvent(core::ClientEvent::CE_FORM_ITEM_SELECTED, &item);
    RegisterSelectionCallbacks();
    if (manager.WarInputCtrl())
        manager.WarInputCtrl()->RegisterClickHandler(InputHandler(this, &FormationItemInput::ProcessInput));
    // The invitation has been answered. This must precede ShowTutorialHint, or the new hint's
    // marker would be destroyed at once.
    DestroyTutObj();
    NEXT_TUTORIAL_TICK = NEVER;
    if (isTutInProgress) ShowTutorialHint();
}

void FormationItemInput::OnUnselected() {
    if (!isSelected) return;
    isSelected = false;
    if (item.Form() != nullptr) item.Form()->ToggleHighlight(false);
    DestroyTutObj();
    // Unselected at tick 40, the next invitation is due at tick 50. Items outside the tutorial
    // write this too, but only one with isTutInProgress acts on it.
    NEXT_TUTORIAL_TICK = (manager.Ticks() ? manager.Ticks()->CurTick() : 0) + TUTORIAL_HINT_DELAY_TICKS;
    manager.Events().FireEvent(core::ClientEvent::CE_FORM_ITEM_UNSELECTED, &item);
    UnregisterSelectionCallbacks();
    if (manager.WarInputCtrl())
        manager.WarInputCtrl()->UnregisterClickHandler(InputHandler(this, &FormationItemInput::ProcessInput));
}

void FormationItemInput::RegisterSelectionCallbacks() {
    auto& events = manager.Events();
    events.Register(core::ClientEvent::CE_FORMATION_INDEX_CHOSEN,
                    core::ClientEventCallback(this, &FormationItemInput::OnFormationIndexChosen));
    events.Register(core::ClientEvent::CE_FORMATION_DISMISSED,
                    core::ClientEventCallback(this, &FormationItemInput::OnFormationDismissed));
}

void FormationItemInput::UnregisterSelectionCallbacks() {
    auto& events = manager.Events();
    events.Unregister(core::ClientEvent::CE_FORMATION_INDEX_CHOSEN,
                      core::ClientEventCallback(this, &FormationItemInput::OnFormationIndexChosen));
    events.Unregister(core::ClientEvent::CE_FORMATION_DISMISSED,
                      core::ClientEventCallback(this, &FormationItemInput::OnFormationDismissed));
}

void FormationItemInput::OnFormationIndexChosen(core::EventArg arg) {
    if (!arg.IsInt()) return;
    if (IWarScreen* screen = CommandItemHooks::Screen()) screen->HideFormTutorial();
    CommandItemHooks::TutorialSteps().FinishTutorial(WarTutorialStep::WAR_CMD_FORMATION);
    item.Order(ChangeFormationCommand{item.ItemId(), arg.Int()});
    manager.OnUnselectedPlayerFormationItem(&item);
}

void FormationItemInput::OnFormationDismissed(core::EventArg arg) {
    // The event may concern another formation, which must leave this selection alone.
    if (item.Form() != nullptr && arg.As<Formation>() == item.Form())
        manager.OnUnselectedPlayerFormationItem(&item);
}

void FormationItemInput::OnItemEnd() {
    // The marker is shared, so another item's end must not remove the tutorial item's marker.
    if (IsLocalSlotZero()) DestroyTutObj();
    Detach();
}

void FormationItemInput::Detach() {
    UnregisterSelectionCallbacks();
    // A selected item ending must not stay on the tap stack.
    if (manager.WarInputCtrl())
        manager.WarInputCtrl()->UnregisterClickHandler(InputHandler(this, &FormationItemInput::ProcessInput));
}

// ---------------------------------------------------------------- tutorial

void FormationItemInput::Update_PerTick(int32_t tick) {
    if (!isTutInProgress || tick < NEXT_TUTORIAL_TICK) return;
    // One invitation per due tick: without this, every later tick would replace the marker. The
    // next one waits for another unselection.
    NEXT_TUTORIAL_TICK = NEVER;
    const IWarTutorialSteps& steps = CommandItemHooks::TutorialSteps();
    if (steps.IsTutorialFinished(WarTutorialStep::WAR_CMD_FORMATION) &&
        steps.IsTutorialFinished(WarTutorialStep::WAR_CMD_MOVEMENT) &&
        steps.IsTutorialFinished(WarTutorialStep::WAR_CMD_ATK)) {
        isTutInProgress = false;
        return;
    }
    if (!item.IsFormationAlive()) return;
    if (ITutorialMarker* marker = ShowTutObj(item.Form()->CurPos())) marker->LockTarget(item.Form());
}

// Shows at most one hint per selection, for the first unfinished step in the order shape, move,
// attack.
void FormationItemInput::ShowTutorialHint() {
    const IWarTutorialSteps& steps = CommandItemHooks::TutorialSteps();
    if (!steps.IsTutorialFinished(WarTutorialStep::WAR_CMD_FORMATION)) {
        // Without a battle screen there is no panel to point at.
        if (IWarScreen* screen = CommandItemHooks::Screen()) screen->ShowFormTutorial();
        return;
    }
    if (!item.IsFormationAlive()) return;
    if (!steps.IsTutorialFinished(WarTutorialStep::WAR_CMD_MOVEMENT)) {
        WarPos target = item.Form()->CurPos();
        // A formation on row 20 gets its hint at row 13, before the scene adjusts the position to
        // its map. The marker is not locked, so it stays on that cell while the formation moves.
        target.Row -= TUTORIAL_MOVEMENT_HINT_ROWS;
        if (manager.Scene() != nullptr) target = manager.Scene()->AdjustPosToSceneMapPos(target);
        ShowTutObj(target);
        return;
    }
    if (!steps.IsTutorialFinished(WarTutorialStep::WAR_CMD_ATK)) {
        // With every enemy gone there is nothing to point the attack hint at.
        for (Formation* enemy : manager.Formations()->GetEnemyFormationList(item.IsPlayer())) {
            // Ended formations may still be listed; the marker follows the first living one.
            if (enemy == nullptr || enemy->IsEnd()) continue;
            if (ITutorialMarker* marker = ShowTutObj(enemy->CurPos())) marker->LockTarget(enemy);
            return;
        }
    }
}

bool FormationItemInput::IsLocalSlotZero() const {
    return item.Infos().PlayerId == PlayerManager::MyId && item.SlotIndex() == 0;
}

// Asked once, at construction; afterwards only Update_PerTick clears the flag, when all three
// command steps are finished.
bool FormationItemInput::CheckIfHandleTutorial() const {
    return IsLocalSlotZero() &&
           !CommandItemHooks::TutorialSteps().IsTutorialFinished(WarTutorialStep::WAR_TUTORIAL);
}

ITutorialMarker* FormationItemInput::ShowTutObj(WarPos targetPos) {
    // Keeps at most one marker on the battlefield. The old one goes even when no scene exists to
    // place a new one.
    DestroyTutObj();
    WarScene* scene = manager.Scene();
    if (scene == nullptr) return nullptr;
    const platform::Vec3 worldPos =
        scene->ConvertScenePosToWorldPos(targetPos.Row, targetPos.Col, WarUtils::WAR_TUTORIAL_EFFECT_POS_Z);
    TUTORIAL_INS_OBJ = CommandItemHooks::TutorialMarkers().CreateTutorialMarker(
        TUT_PREF_PATH, worldPos, BattleHooks::Particles().StandParticleRot());
    return TUTORIAL_INS_OBJ;
}

void FormationItemInput::DestroyTutObj() {
    if (TUTORIAL_INS_OBJ == nullptr) return;
    ITutorialMarker* marker = TUTORIAL_INS_OBJ;
    // Cleared before Destroy, since the handle must not be used afterwards; a nested call would
    // find null and return.
    TUTORIAL_INS_OBJ = nullptr;
    marker->Destroy();
}

}  // namespace battle
