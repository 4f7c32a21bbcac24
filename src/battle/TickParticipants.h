#pragma once
// The battle managers a tick drives, as the tick engine sees them. The war lifecycle implements
// this over its own managers and hands it to TickManager::ApplyWarDatas; it must outlive the
// battle's ticks. Every call runs inside a tick, on the main thread, in this order per tick t:
//   step 1  UpdateBulletsFSM_PerTick(t, false)
//   step 2  UpdateBulletsFSM_PerTick(t, true)
//   step 3  ProcessItems(list recorded for t); UpdatePlayerItems_OnTick(t); UpdateGlobalAI(t)
//   step 4  UpdateAllFormations_PerTick(t, camp)     camp = one boolean draw, true = player side
//   step 5  UpdateAllFormations_PerTick(t, !camp); UpdateWarProgress(t); UpdateWarInfos();
//           JudgeWar(t)
// TakeItemNotificationsByTick is the source of both notifiers (offline into the engine's store,
// online into the engine's outgoing message), called once at each tick start; GetFps serves only
// the online notifier.
#include <cstdint>

#include "battle/Notification.h"

namespace battle {

class TickParticipants {
public:
    virtual ~TickParticipants() = default;

    // Bullet manager: the front half of the fired bullets (isFull false), then all of them.
    virtual void UpdateBulletsFSM_PerTick(int32_t tick, bool isFull) = 0;

    // Command item manager: the queued notifications appended to `into`, the engine's own
    // storage, in queue order; the queue is emptied and keeps its storage.
    virtual void TakeItemNotificationsByTick(NotificationList& into) = 0;
    // Command item manager: applies a tick's list; null (a tick recorded without a list) does nothing.
    virtual void ProcessItems(const NotificationList* items) = 0;
    // Command item manager: every item's per-tick state work, last item first.
    virtual void UpdatePlayerItems_OnTick(int32_t tick) = 0;
    // War lifecycle: the side AIs, player side first, each only if it exists.
    virtual void UpdateGlobalAI(int32_t tick) = 0;

    // Formation manager: every formation of one side; camp true is the player's side.
    virtual void UpdateAllFormations_PerTick(int32_t tick, bool camp) = 0;

    // Judge: the war's progress for the tick.
    virtual void UpdateWarProgress(int32_t tick) = 0;
    // Battle screen: clock and progress; nothing when the screen does not exist.
    virtual void UpdateWarInfos() = 0;
    // Judge: decides the result at the tick; the judge hands a result to the war lifecycle itself.
    virtual void JudgeWar(int32_t tick) = 0;

    // Frame-rate meter: frames per second, for the online notifier's "d" entry.
    virtual float GetFps() const = 0;
};

}  // namespace battle
