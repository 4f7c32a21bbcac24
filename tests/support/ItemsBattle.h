#pragma once
// A battle of the tests' own battlefield and command items on the real tables, opened in the
// war's loading order up to the point where the sides are made, run tick by tick and closed in
// the war's clearing order: for the command-item, input and AI tests, which fill the sides
// themselves. The tick participants are the war's own (battle::WarTickParticipants).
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

namespace testsupport {

// Bullets, the test's own command items, its side AIs (none by default) and the formations.
inline battle::WarTickParticipants::Managers ItemsManagers(battle::PlayerItemManager& items,
                                                           battle::IWarSideAIs* sideAIs = nullptr) {
    battle::WarTickParticipants::Managers managers = battle::WarTickParticipants::BulletsAndFormations();
    managers.items = &items;
    managers.sideAIs = sideAIs;
    return managers;
}

// Troops, commanders, shapes, bullets and the random table of the built resources.
inline void LoadItemsTables() {
    data::TroopsManager::Instance().LoadDatas();
    data::WarBaseManager::Instance().LoadDatas();
    data::FormationManager::Instance().LoadDatas();
    battle::BulletsManager::Instance().LoadDatas();
    core::MyRandom::LoadSeeds();
}

// A fresh battle from the start of the battle sequence on `scene`, whose command items are `items`.
inline void OpenItemsBattle(battle::WarScene& scene, battle::IWarCameraCtrl& camera,
                            battle::PlayerItemManager& items, battle::TickManager& ticks,
                            battle::TickParticipants& participants) {
    core::MyRandom::ResetIndex(0);
    core::MyCoroutineManager::Reset();
    scene.InitScenePosInfos();
    scene.SetActive();
    scene.ResetWarCamera(&camera);
    scene.SetFormItemDirectory(&items);
    battle::FormationManager::Instance().Reset();
    ticks.Clear();
    ticks.Reset();
    ticks.ApplyWarDatas(participants);
    battle::BulletsManager::Instance().Reset();
    battle::BulletsManager::Instance().ApplyWarDatas(ticks, &scene);
}

// The next tick from its start to its end, `beforeAdvance` run before every routine advance (a
// frame). False if the tick's routine did not finish.
template <typename Hook>
bool RunItemsTick(battle::TickManager& ticks, Hook&& beforeAdvance) {
    ticks.TryToProcessTick_OnWarUpdating(ticks.CurTick() + 1);
    for (int advance = 0; advance < 10 && ticks.IsCurTickProcessing(); ++advance) {
        beforeAdvance();
        core::MyCoroutineManager::Update(0.02f);
    }
    return !ticks.IsCurTickProcessing();
}
inline bool RunItemsTick(battle::TickManager& ticks) {
    return RunItemsTick(ticks, [] {});
}

// The battle's end: the command items, formations, bullets and ticks cleared, the battlefield
// dropped, the routines gone.
inline void CloseItemsBattle(battle::WarScene& scene, battle::PlayerItemManager& items,
                             battle::TickManager& ticks) {
    items.Clear();
    battle::FormationManager::Instance().Clear();
    battle::BulletsManager::Instance().Clear();
    ticks.Clear();
    scene.Clear();
    scene.Unactive();
    core::MyCoroutineManager::Reset();
}

}  // namespace testsupport
