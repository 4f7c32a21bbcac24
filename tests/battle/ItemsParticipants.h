#pragma once
// The war's managers as the tick engine drives them for command-item tests: bullets, the
// command items' queue and per-tick work, and the formations; no side AI, judge or battle screen.
#include "battle/BulletsManager.h"
#include "battle/FormationManager.h"
#include "battle/PlayerItemManager.h"
#include "battle/TickParticipants.h"

namespace battle::testing {

class ItemsParticipants final : public TickParticipants {
public:
    explicit ItemsParticipants(PlayerItemManager& items) : items(items) {}
    void UpdateBulletsFSM_PerTick(int32_t tick, bool isFull) override {
        BulletsManager::Instance().UpdateBulletsFSM_PerTick(tick, isFull);
    }
    void TakeItemNotificationsByTick(NotificationList& into) override { items.TakeItemNotificationsByTick(into); }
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

}  // namespace battle::testing
