/*
 * Fills the shared battle tables by calling each owner's loader in turn; an exception from one
 * leaves the earlier tables loaded and the later loaders not run.
 */
#include "ai/BattleTables.h"

#include "ai/FormationAIDataManager.h"
#include "battle/BulletsManager.h"
#include "core/MyRandom.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"

namespace ai {

void BattleTables::Load() {
    data::TroopsManager::Instance().LoadDatas();
    data::WarBaseManager::Instance().LoadDatas();
    data::FormationManager::Instance().LoadDatas();
    battle::BulletsManager::Instance().LoadDatas();
    FormationAIDataManager::Instance().LoadData();
    core::MyRandom::LoadSeeds();
}

}  // namespace ai
