#pragma once
// The war's managers as the tick engine drives them for command-item tests: bullets, the
// command items' queue and per-tick work, and the formations; no side AI, judge or battle screen.
#include "battle/BulletsManager.h"
#include "battle/FormationManager.h"
#include "battle/PlayerItemManager.h"
#include "battle/TickManager.h"
#include "battle/TickParticipants.h"
#include "battle/WarScene.h"
#include "core/MyCoroutineManager.h"
#include "core/MyRandom.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"

namespace battle::testing {

class ItemsParticipants final : public TickParticipants {
public:
    explicit ItemsParticipants(PlayerItemManager& items) : items(items) {}
    void UpdateBulletsFSM_PerTick(int32_t tick, bool isFull) override {
        BulletsManager::Instance().UpdateBulletsFSM_PerTick(tick, isFull);
    }
    void TakeItemNotificationsByTick(NotificationList& into) override {
        items.TakeItemNotificationsByTick(into);
    }
    void ProcessItems(const NotificationList* list) override { items.ProcessItems(list); }
    void UpdatePlayerItems_OnTick(int32_t tick) override { items.UpdatePlayerItems_OnTick(tick); }
    void UpdateGlobalAI(int32_t) override {}
    void UpdateAllFormations_PerTick(int32_t tick, bool camp) override {
        FormationManager::Instance().UpdateAllFormations_PerTick(tick, camp);
    }
    void UpdateWarProgress(int32_t) override {}
    void UpdateWarInfos() override {}
    void JudgeWar(int32_t) override {}
    float GetFps() const override { return 30.0f; }

private:
    PlayerItemManager& items;
};

// The real tables and a fresh battle for the test's own battlefield and command items, in the
// war's loading order, up to the point where the sides are made.
inline void PrepareItemsBattle(WarScene& scene, IWarCameraCtrl& camera, PlayerItemManager& items,
                               TickManager& ticks, ItemsParticipants& participants) {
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
