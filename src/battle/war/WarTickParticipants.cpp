/*
 * Hands each step of a war tick to the one manager that does the work, with tick number and flags
 * unchanged. Every manager step tests its own pointer first, so a partly filled set still runs
 * through the whole tick. Two calls bypass the set: the screen refresh goes through
 * CommandItemHooks and the frame rate comes from GameState.
 */
#include "battle/war/WarTickParticipants.h"

#include "battle/BulletsManager.h"
#include "battle/FormationManager.h"
#include "battle/PlayerItemManager.h"
#include "battle/WarJudge.h"
#include "battle/hooks/CommandItemHooks.h"
#include "battle/war/IWarSideAIs.h"
#include "core/GameState.h"

namespace battle {

// Items, side AIs and judge keep their null defaults, so with this set the item, AI, progress and
// judging steps do nothing.
WarTickParticipants::Managers WarTickParticipants::BulletsAndFormations() {
    Managers managers;
    managers.bullets = &BulletsManager::Instance();
    managers.formations = &FormationManager::Instance();
    return managers;
}

void WarTickParticipants::UpdateBulletsFSM_PerTick(int32_t tick, bool isFull) {
    if (managers.bullets) managers.bullets->UpdateBulletsFSM_PerTick(tick, isFull);
}

void WarTickParticipants::TakeItemNotificationsByTick(NotificationList& into) {
    // Without an item manager `into` stays as the caller passed it; it is not cleared.
    if (managers.items) managers.items->TakeItemNotificationsByTick(into);
}

void WarTickParticipants::ProcessItems(const NotificationList* items) {
    if (managers.items) managers.items->ProcessItems(items);
}

void WarTickParticipants::UpdatePlayerItems_OnTick(int32_t tick) {
    if (managers.items) managers.items->UpdatePlayerItems_OnTick(tick);
}

void WarTickParticipants::UpdateGlobalAI(int32_t tick) {
    if (managers.sideAIs) managers.sideAIs->UpdateGlobalAI(tick);
}

void WarTickParticipants::UpdateAllFormations_PerTick(int32_t tick, bool camp) {
    if (managers.formations) managers.formations->UpdateAllFormations_PerTick(tick, camp);
}

void WarTickParticipants::UpdateWarProgress(int32_t tick) {
    if (managers.judge) managers.judge->UpdateWarProgress(tick);
}

void WarTickParticipants::UpdateWarInfos() {
    // Fetched anew on each call, so no screen pointer is held between ticks.
    if (IWarScreen* screen = CommandItemHooks::Screen()) screen->UpdateWarInfos();
}

void WarTickParticipants::JudgeWar(int32_t tick) {
    if (managers.judge) managers.judge->JudgeWar(tick);
}

float WarTickParticipants::GetFps() const {
    const core::GameState* meter = core::GameState::Instance();
    // Callers must accept 0, for instance before dividing by the rate.
    return meter != nullptr ? meter->FPS() : 0.0f;
}

}  // namespace battle
