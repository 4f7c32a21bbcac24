/*
 * Keeps up to one GlobalAI per side, each built over the same three managers. An empty slot means
 * the side has no AI, and updates skip it.
 */
#include "ai/WarGlobalAIs.h"

#include "battle/FormationManager.h"
#include "battle/PlayerItemManager.h"
#include "battle/TickManager.h"
#include "platform/Profile.h"

namespace ai {

WarGlobalAIs::WarGlobalAIs(battle::PlayerItemManager& items, battle::FormationManager& formations,
                           const battle::TickManager& ticks)
    : items(&items), formations(&formations), ticks(&ticks) {}

WarGlobalAIs::WarGlobalAIs()
    : WarGlobalAIs(battle::PlayerItemManager::Instance(), battle::FormationManager::Instance(),
                   battle::TickManager::Instance()) {}

WarGlobalAIs::~WarGlobalAIs() {
    ReleaseGlobalAIs();
}

void WarGlobalAIs::CreateGlobalAI(bool isPlayer) {
    std::unique_ptr<GlobalAI>& slot = isPlayer ? playerGlobalAI : opponentGlobalAI;
    // The old AI is released before the new one is constructed, but destroyed only by the
    // assignment below, after that construction.
    if (slot) slot->Release();
    slot = std::make_unique<GlobalAI>(isPlayer, *items, *formations, *ticks);
}

void WarGlobalAIs::UpdateGlobalAI(int32_t tick) {
    PROFILE_SCOPE("Tick.SideAI");
    // The player's side goes first, so the opponent's AI runs after whatever the player's AI did
    // this tick.
    if (playerGlobalAI) playerGlobalAI->Update(tick);
    if (opponentGlobalAI) opponentGlobalAI->Update(tick);
}

GlobalAI* WarGlobalAIs::GetGlobalAI(bool isPlayer) const {
    return isPlayer ? playerGlobalAI.get() : opponentGlobalAI.get();
}

void WarGlobalAIs::ReleaseGlobalAIs() {
    for (std::unique_ptr<GlobalAI>* slot : {&playerGlobalAI, &opponentGlobalAI})
        if (*slot) {
            (*slot)->Release();
            // Emptying the slot makes a repeated call harmless, which the destructor relies on
            // after an explicit release.
            slot->reset();
        }
}

}  // namespace ai
