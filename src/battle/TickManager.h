#pragma once
// Turns the battle's variable frame time into fixed 0.2-second ticks and runs each tick's work
// as a five-step routine on core::MyCoroutineManager, one step per routine advance. Owns the
// per-tick notification lists and check values of the current battle, in tables indexed by
// tick that are reserved when a war is applied so that a running battle does not allocate (the
// lists of all ticks share one store, each tick a range of it). Driven by the war
// lifecycle (Reset, ApplyWarDatas, then once per play frame UpdateTimeInfos_PerFrame and, when
// that allows, OnWarUpdate_Update); the participants it was given must outlive the battle's
// ticks. Main thread only; simulation state changes only inside the tick routine.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "battle/LockstepMessages.h"
#include "battle/Notification.h"
#include "battle/TickParticipants.h"
#include "core/ClientEventManager.h"
#include "core/EventArg.h"
#include "core/Routine.h"

namespace battle {

class TickManager {
public:
    static constexpr float DEFAULT_TICK_INTERVAL = 0.2f;
    static constexpr int32_t DEFAULT_TICK_INTERVAL_IN_MS = 200;
    static constexpr int32_t DEFAULT_TICKS_PER_SEC = 5;
    static constexpr int32_t DEFAULT_VALIDATE_TICKS_INTERVAL = 4;
    static constexpr int32_t DEFAULT_NOTIFY_FPS_TO_SERVER_TICKS_INTERVAL = 5;
    // The local player's id: the first tick that carries a check value in the online messages.
    static constexpr int32_t LOCAL_PLAYER_ID = 0;
    // Ticks the per-tick tables have room for from ApplyWarDatas on; they grow only beyond.
    static constexpr int32_t RESERVED_TICKS = 2048;
    // Ticks are table indices: a tick outside 0..MAX_TICK is refused rather than grown to.
    static constexpr int32_t MAX_TICK = 1 << 22;
    // Notifications the shared list store has room for from ApplyWarDatas on: two per reserved
    // tick (two side AIs of nine formations queue under two a tick); it grows only beyond.
    static constexpr int32_t RESERVED_NOTIFICATIONS = 2 * RESERVED_TICKS;
    // Room of the running tick's copy of its list; a longer list grows it once.
    static constexpr int32_t RESERVED_TICK_NOTIFICATIONS = 64;

    using TickInfosDict = std::map<int32_t, std::optional<NotificationList>>;

    static TickManager& Instance();
    // A separate engine; the game uses Instance(), tests and batch runs may make their own.
    TickManager() { Reset(); }
    TickManager(const TickManager&) = delete;
    TickManager& operator=(const TickManager&) = delete;

    // War loading step 0: counters, times and network bookkeeping back to their start values,
    // no list recorded (the lists' storage is kept for reuse). Participants, check values and the notifier
    // stay until ApplyWarDatas.
    void Reset();
    // War loading step 2: takes the war's managers, starts an empty check-value table and
    // installs the offline notifier. `eventManager` carries the online messages.
    void ApplyWarDatas(TickParticipants& participants,
                       core::ClientEventManager& eventManager = core::ClientEventManager::Instance());
    // Records an empty list for ticks 1..initLockedTick (the war lifecycle passes 0).
    void SetInitLockedTick(int32_t initLockedTick);
    // Entering play: notes the start time if no tick has run yet.
    void OnWarUpdate_Start(float gameTime);
    // Frame accounting with this frame's scaled duration; false means the frame's battle work
    // must be skipped (a tick is overdue and the previous one still runs).
    bool UpdateTimeInfos_PerFrame(float deltaTime);
    // Starts the next tick when one is strictly overdue; at most one per call. Only in frames
    // where UpdateTimeInfos_PerFrame returned true.
    void OnWarUpdate_Update();
    // Tick start: number, check value, notifier, then the tick routine (its step 1 runs at the
    // second routine advance from now). Called by OnWarUpdate_Update; public for drivers that
    // run ticks without frames.
    void TryToProcessTick_OnWarUpdating(int32_t tick);
    void SetWarEndTick() { endTick = curTickCount; }
    // War end: drops the recorded lists and their storage; participants are forgotten.
    void Clear();

    int32_t CurTick() const { return curTickCount; }
    int32_t EndTick() const { return endTick; }
    float StartTime() const { return startTime; }
    float WarTime() const { return warTime; }
    float WarDeltaTime() const { return warDeltaTime; }
    float ScaledWarDeltaTime() const { return scaledWarDeltaTime; }
    float CurTickInterval() const { return curTickInterval; }
    float CurDeltaTimeScale() const { return curDeltaTimeScale; }
    float CurDuration() const { return curDuration; }
    bool IsCurTickProcessing() const { return isCurTickProcessing; }
    int32_t MaxUpdatedTickByServer() const { return maxUpdatedTickByServer; }
    int32_t ChangeTickIntervalTickForNet() const { return changeTickIntervalTickForNet; }
    float ExpectTickIntervalForNet() const { return expectTickIntervalForNet; }

    // `interval` must be positive.
    void SetTickInterval(float interval);

    bool CheckTickInfosReady(int32_t tick) const;
    void MockTickInfosForTick(int32_t tick);
    // The recorded lists of ticks 1, 2, ... up to CurTick, stopping at the first tick without one.
    TickInfosDict GetTickInfosDict() const;
    void SetTickInfosDict(TickInfosDict infosDict);
    // The list recorded for `tick`: nullopt when none is recorded or it was recorded as no list.
    // The view is valid until the next list is recorded.
    std::optional<std::span<const Notification>> GetTickInfos(int32_t tick) const;

    // True when no check value exists for `tick`, else whether `val` equals it.
    bool ValidateTick(int32_t tick, int32_t val) const;
    std::optional<int32_t> GetTickValidateValue(int32_t tick) const;

    // The two notifiers; the installed one runs at every tick start.
    void NotifyTickInfos_Offline(int32_t tick);
    void NotifyTickInfos_Online(int32_t tick);
    void InstallOfflineNotifier();
    void InstallOnlineNotifier();
    // Whether the online messages carry the frame rate (set by a network layer).
    void SetNeedNotifyFPSToServer(bool need) { needNotifyFPSToServer = need; }

    // The handler of CE_SERVER_TICK_INFOS_UPDATE; the argument must point at a ServerTickMessage.
    void OnServerTickInfosUpdateEventHandler(core::EventArg msgObj);
    void OnServerTickInfosUpdate(const ServerTickMessage& message);

private:
    // What is recorded for one tick: nothing, no list (a server may send that), or a list,
    // which is `count` notifications of recordedItems from `first`. `room` is how many the
    // range can hold when the tick is recorded again.
    struct TickRecord {
        bool recorded = false;
        bool hasList = false;
        int32_t first = 0;
        int32_t count = 0;
        int32_t room = 0;
    };

    // The five steps of tick `tick`, one per routine advance.
    core::Routine ProcessTick(int32_t tick);
    TickParticipants& Participants() const;
    // The slot of `tick`, the table grown to hold it; throws for a tick outside 0..MAX_TICK.
    TickRecord& RecordSlot(int32_t tick);
    const TickRecord* FindRecord(int32_t tick) const;
    // Records a copy of `list` (null: no list) in the slot's range when it fits, else at the end
    // of the store.
    void RecordCopy(int32_t tick, const NotificationList* list);
    std::span<const Notification> RecordedItems(const TickRecord& record) const;
    void ForgetRecords();

    int32_t curTickCount = 0;
    int32_t endTick = 0;
    float startTime = 0.0f;
    float warTime = 0.0f;
    float warDeltaTime = 0.0f;
    float scaledWarDeltaTime = 0.0f;
    float curDeltaTimeScale = 1.0f;
    float curTickInterval = DEFAULT_TICK_INTERVAL;
    float curDuration = 0.0f;
    bool isCurTickProcessing = false;

    std::vector<TickRecord> tickRecords;
    // Every recorded tick's notifications, each tick a range; emptied (storage kept) by Reset.
    NotificationList recordedItems;
    std::function<void(int32_t)> notifyTickInfosHandler;
    std::vector<std::optional<int32_t>> tickValidateValues;
    // The running tick's list, copied out of its record: a network message handled while the
    // list is applied may replace the record. Its storage is reused from tick to tick.
    NotificationList processingItems;
    // The online notifier's message, refilled every tick over the same storage: it lives only
    // for the dispatch, so its listeners copy what they keep.
    LocalTickMessage localTickMessage;

    int32_t changeTickIntervalTickForNet = -1;
    float expectTickIntervalForNet = DEFAULT_TICK_INTERVAL;
    int32_t maxUpdatedTickByServer = -1;
    bool needNotifyFPSToServer = false;
    int32_t nextNotifyFPSToServerTick = 0;
    int32_t nextValidateTick = LOCAL_PLAYER_ID;

    TickParticipants* participants = nullptr;
    core::ClientEventManager* eventManager = nullptr;
};

}  // namespace battle
