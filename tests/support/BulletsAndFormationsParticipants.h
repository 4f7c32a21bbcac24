#pragma once
// The tick engine driving only the real bullets and formations: no command items, side AI, judge
// or battle screen. For tests and benchmarks of the simulation on its own; the managers it drives
// are the process-wide ones, loaded by the caller.
#include "battle/BulletsManager.h"
#include "battle/FormationManager.h"
#include "battle/TickParticipants.h"

namespace testsupport {

class BulletsAndFormationsParticipants final : public battle::TickParticipants {
public:
    void UpdateBulletsFSM_PerTick(int32_t tick, bool isFull) override {
        battle::BulletsManager::Instance().UpdateBulletsFSM_PerTick(tick, isFull);
    }
    void TakeItemNotificationsByTick(battle::NotificationList&) override {}
    void ProcessItems(const battle::NotificationList*) override {}
    void UpdatePlayerItems_OnTick(int32_t) override {}
    void UpdateGlobalAI(int32_t) override {}
    void UpdateAllFormations_PerTick(int32_t tick, bool camp) override {
        battle::FormationManager::Instance().UpdateAllFormations_PerTick(tick, camp);
    }
    void UpdateWarProgress(int32_t) override {}
    void UpdateWarInfos() override {}
    void JudgeWar(int32_t) override {}
    float GetFps() const override { return 30.0f; }
};

}  // namespace testsupport
