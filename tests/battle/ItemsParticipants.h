#pragma once
// The war's tick participants for command-item tests: bullets, the command items' queue and
// per-tick work, and the formations; no side AI or judge.
#include "battle/BulletsManager.h"
#include "battle/FormationManager.h"
#include "battle/PlayerItemManager.h"
#include "battle/TickManager.h"
#include "battle/WarScene.h"
#include "battle/war/WarTickParticipants.h"
#include "core/MyCoroutineManager.h"
#include "core/MyRandom.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"

namespace battle::testing {

// Bullets, the test's own command items and the formations.
inline WarTickParticipants::Managers ItemsManagers(PlayerItemManager& items) {
    WarTickParticipants::Managers managers = WarTickParticipants::BulletsAndFormations();
    managers.items = &items;
    return managers;
}

// The real tables and a fresh battle for the test's own battlefield and command items, in the
// war's loading order, up to the point where the sides are made.
inline void PrepareItemsBattle(WarScene& scene, IWarCameraCtrl& camera, PlayerItemManager& items,
                               TickManager& ticks, TickParticipants& participants) {
    data::TroopsManager::Instance().LoadDatas();
    data::WarBaseManager::Instance().LoadDatas();
    data::FormationManager::Instance().LoadDatas();
    BulletsManager::Instance().LoadDatas();
    core::MyRandom::LoadSeeds();
    core::MyRandom::ResetIndex(0);
    core::MyCoroutineManager::Reset();
    scene.InitScenePosInfos();
    scene.SetActive();
    scene.ResetWarCamera(&camera);
    scene.SetFormItemDirectory(&items);
    FormationManager::Instance().Reset();
    ticks.Clear();
    ticks.Reset();
    ticks.ApplyWarDatas(participants);
    BulletsManager::Instance().Reset();
    BulletsManager::Instance().ApplyWarDatas(ticks, &scene);
}

}  // namespace battle::testing
