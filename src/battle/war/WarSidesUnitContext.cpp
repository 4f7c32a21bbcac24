/*
 * Answers each question afresh from the war's sides, the command items and the tutorial steps;
 * only a tutorial state given at construction stays fixed.
 */
#include "battle/war/WarSidesUnitContext.h"

#include "battle/PlayerItemManager.h"
#include "battle/PlayerManager.h"
#include "battle/hooks/CommandItemHooks.h"

namespace battle {

// With no own side set yet, the static PlayerManager::MyId stands in for its id.
int32_t WarSidesUnitContext::LocalPlayerId() const {
    return players.MyInfos() ? players.MyInfos()->PlayerId : PlayerManager::MyId;
}

bool WarSidesUnitContext::IsLocalPlayerOnPlayerSide() const {
    return players.MyInfos() == nullptr || players.MyInfos()->IsPlayer;
}

bool WarSidesUnitContext::HasSelectedPlayerFormation() const {
    return items.CurSelectedPlayerForItem() != nullptr;
}

bool WarSidesUnitContext::IsWarTutorialFinished() const {
    if (warTutorialFinished) return *warTutorialFinished;
    return CommandItemHooks::TutorialSteps().IsTutorialFinished(WarTutorialStep::WAR_TUTORIAL);
}

}  // namespace battle
