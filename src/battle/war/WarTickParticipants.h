#pragma once
// What the tick engine drives in a war, forwarded to the war's own managers in the tick's step
// order (see TickParticipants). A war may leave managers out: a battle of bullets and formations
// alone has no command items, side AIs or judge, and those steps then do nothing. The managers
// are not owned and must outlive the battle's ticks; the battle screen is asked through
// CommandItemHooks each tick. Main thread only.
#include <cstdint>

#include "battle/TickParticipants.h"

namespace battle {

class BulletsManager;
class FormationManager;
class IWarSideAIs;
class PlayerItemManager;
class WarJudge;

class WarTickParticipants final : public TickParticipants {
public:
    struct Managers {
        BulletsManager* bullets = nullptr;
        PlayerItemManager* items = nullptr;
        IWarSideAIs* sideAIs = nullptr;
        FormationManager* formations = nullptr;
        WarJudge* judge = nullptr;
    };
    // The game's bullet and formation managers, nothing else.
    static Managers BulletsAndFormations();

    explicit WarTickParticipants(const Managers& managers) : managers(managers) {}

    void UpdateBulletsFSM_PerTick(int32_t tick, bool isFull) override;
    void TakeItemNotificationsByTick(NotificationList& into) override;
    void ProcessItems(const NotificationList* items) override;
    void UpdatePlayerItems_OnTick(int32_t tick) override;
    void UpdateGlobalAI(int32_t tick) override;
    void UpdateAllFormations_PerTick(int32_t tick, bool camp) override;
    void UpdateWarProgress(int32_t tick) override;
    void UpdateWarInfos() override;
    void JudgeWar(int32_t tick) override;
    // The frame-rate meter's reading; 0 while no meter exists.
    float GetFps() const override;

private:
    Managers managers;
};

}  // namespace battle
