/*
 * Frames feed elapsed time into curDuration, and once it passes curTickInterval a tick starts: it
 * draws a check value, runs the installed notifier, then launches ProcessTick as a coroutine
 * spread over several frames. The notifiers differ in where the tick's list comes from: the
 * offline one records it at once, while the online one only sends the local queue out, and the
 * list arrives later through OnServerTickInfosUpdate. Either way the list must be recorded by the
 * third step, which throws without it. isCurTickProcessing links the two halves, holding back the
 * next tick until the routine has ended.
 */
#include "battle/TickManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/MyCoroutineManager.h"
#include "core/MyRandom.h"
#include "platform/Profile.h"

namespace battle {

TickManager& TickManager::Instance() {
    static TickManager instance;
    return instance;
}

void TickManager::Reset() {
    curTickCount = 0;
    endTick = 0;
    curDuration = 0.0f;
    startTime = 0.0f;
    warTime = 0.0f;
    warDeltaTime = 0.0f;
    scaledWarDeltaTime = 0.0f;
    // Slots and store are emptied together, because each slot's `first` is an offset into the
    // store.
    ForgetRecords();
    nextNotifyFPSToServerTick = 0;
    expectTickIntervalForNet = DEFAULT_TICK_INTERVAL;
    changeTickIntervalTickForNet = -1;
    maxUpdatedTickByServer = -1;
    curDeltaTimeScale = 1.0f;
    curTickInterval = DEFAULT_TICK_INTERVAL;
    needNotifyFPSToServer = false;
    isCurTickProcessing = false;
    nextValidateTick = LOCAL_PLAYER_ID;
}

void TickManager::ApplyWarDatas(TickParticipants& participants_, core::ClientEventManager& eventManager_) {
    participants = &participants_;
    eventManager = &eventManager_;
    tickValidateValues.clear();
    // The extra entry is for index 0, so that tick 2048 still fits without growing the table.
    tickValidateValues.reserve(RESERVED_TICKS + 1);
    tickRecords.reserve(RESERVED_TICKS + 1);
    recordedItems.Allocate(RESERVED_NOTIFICATIONS);
    processingItems.Allocate(RESERVED_TICK_NOTIFICATIONS);
    localTickMessage.notifications.Allocate(RESERVED_TICK_NOTIFICATIONS);
    // This replaces whichever notifier was set before, so an online war has to call
    // InstallOnlineNotifier after this method.
    InstallOfflineNotifier();
}

void TickManager::Clear() {
    // Assigning a new vector gives the memory back, which clear() would not do. The check values
    // are left alone and stay readable through GetTickValidateValue.
    tickRecords = std::vector<TickRecord>();
    recordedItems.Release();
    processingItems.Release();
    localTickMessage = LocalTickMessage();
    participants = nullptr;
    notifyTickInfosHandler = nullptr;
}

void TickManager::SetInitLockedTick(int32_t initLockedTick) {
    const NotificationList empty;
    // With 3, ticks 1, 2 and 3 each get an empty list, so their third step finds a record without
    // any notifier or server having supplied one. With 0 nothing is recorded.
    for (int32_t tick = 1; tick <= initLockedTick; ++tick) RecordCopy(tick, &empty);
}

TickManager::TickRecord& TickManager::RecordSlot(int32_t tick) {
    if (tick < 0 || tick > MAX_TICK)
        throw std::out_of_range(fmt::format("TickManager: tick {} is outside 0..{}", tick, MAX_TICK));
    // Growing may move the table, so a reference or pointer to a slot must not be kept across a
    // call for a higher tick.
    if (static_cast<size_t>(tick) >= tickRecords.size()) tickRecords.resize(static_cast<size_t>(tick) + 1);
    return tickRecords[static_cast<size_t>(tick)];
}

const TickManager::TickRecord* TickManager::FindRecord(int32_t tick) const {
    if (tick < 0 || static_cast<size_t>(tick) >= tickRecords.size()) return nullptr;
    const TickRecord& record = tickRecords[static_cast<size_t>(tick)];
    // Null covers both a tick beyond the table and a slot not yet filled. A tick recorded as
    // having no list still returns its record.
    return record.recorded ? &record : nullptr;
}

void TickManager::RecordCopy(int32_t tick, const NotificationList* list) {
    TickRecord& record = RecordSlot(tick);
    const int32_t count = list != nullptr ? list->size : 0;
    // A tick recorded again (a server resending it) reuses its range when the list fits; the
    // range it leaves otherwise stays unused until Reset.
    if (count > record.room) {
        record.first = recordedItems.size;
        record.room = count;
        for (int32_t i = 0; i < count; ++i) recordedItems.Add(list->buffer[i]);
    } else {
        for (int32_t i = 0; i < count; ++i) recordedItems[record.first + i] = list->buffer[i];
    }
    record.recorded = true;
    record.hasList = list != nullptr;
    record.count = count;
}

std::span<const Notification> TickManager::RecordedItems(const TickRecord& record) const {
    // A record without items may have no range of its own, so its `first` is not used.
    if (record.count == 0) return {};
    return {recordedItems.buffer.get() + record.first, static_cast<size_t>(record.count)};
}

void TickManager::ForgetRecords() {
    for (TickRecord& record : tickRecords) record = TickRecord();
    recordedItems.Clear();
}

void TickManager::OnWarUpdate_Start(float gameTime) {
    if (curTickCount == 0) startTime = gameTime;
}

// With an interval of 0.2, a duration of 0.19 and a frame of 0.05, the duration becomes 0.24. If
// the previous tick has finished, OnWarUpdate_Update starts the next one and leaves 0.04. If not,
// the duration stays at 0.24 and later frames add nothing until that tick ends, so a slow tick
// delays war time instead of piling up more ticks.
bool TickManager::UpdateTimeInfos_PerFrame(float deltaTime) {
    if (curDuration > curTickInterval) {
        // A tick is overdue: war time stands still until it has been started.
        warDeltaTime = 0.0f;
        scaledWarDeltaTime = 0.0f;
        return !isCurTickProcessing;
    }
    curDuration += deltaTime;
    warTime += deltaTime;
    warDeltaTime = deltaTime;
    scaledWarDeltaTime = deltaTime * curDeltaTimeScale;
    if (curDuration <= curTickInterval) return true;
    return !isCurTickProcessing;
}

void TickManager::OnWarUpdate_Update() {
    if (curDuration > curTickInterval) {
        TryToProcessTick_OnWarUpdating(curTickCount + 1);
        // Subtracting rather than zeroing carries the excess into the next tick, which keeps the
        // average tick rate right. After a very long frame the remainder may still exceed the
        // interval, and the following frames then work it off one tick at a time.
        curDuration -= curTickInterval;
    }
}

void TickManager::TryToProcessTick_OnWarUpdating(int32_t tick) {
    PROFILE_SCOPE("Tick");
    RecordSlot(tick);  // refuses a tick the tables cannot index before anything changes
    curTickCount = tick;
    isCurTickProcessing = true;
    // The draw comes before the notifier because NotifyTickInfos_Online reads this tick's value
    // back from the table. It also advances the shared random sequence once per tick, so moving or
    // dropping it changes every later draw.
    const int32_t checkValue = core::MyRandom::GetValue();
    if (static_cast<size_t>(tick) >= tickValidateValues.size())
        tickValidateValues.resize(static_cast<size_t>(tick) + 1);
    tickValidateValues[static_cast<size_t>(tick)] = checkValue;
    // Offline, this call records the list that ProcessTick looks up in its third step, so it has
    // to precede the coroutine.
    if (notifyTickInfosHandler) notifyTickInfosHandler(tick);
    core::MyCoroutineManager::StartCoroutine(ProcessTick(tick));
}

TickParticipants& TickManager::Participants() const {
    if (participants == nullptr)
        throw std::logic_error(
            "TickManager: a tick runs without the war's managers (ApplyWarDatas not called)");
    return *participants;
}

core::Routine TickManager::ProcessTick(int32_t tick) {
    Participants().UpdateBulletsFSM_PerTick(tick, false);
    co_yield nullptr;

    Participants().UpdateBulletsFSM_PerTick(tick, true);
    co_yield nullptr;

    // The lookup waits until this step, which leaves an online list the frames of the first two
    // steps to arrive.
    const TickRecord* record = FindRecord(tick);
    if (record == nullptr)
        throw std::out_of_range(fmt::format("TickManager: no notification list recorded for tick {}", tick));
    // Read before ProcessItems runs, since `record` points into a table that may move or change
    // while the items are applied.
    const bool hasItems = record->hasList;
    processingItems.Clear();
    for (const Notification& notification : RecordedItems(*record)) processingItems.Add(notification);
    Participants().ProcessItems(hasItems ? &processingItems : nullptr);
    Participants().UpdatePlayerItems_OnTick(tick);
    Participants().UpdateGlobalAI(tick);
    co_yield nullptr;

    // One draw decides which side moves first this tick, and the next step handles the other side.
    // The value has to survive the yield so that both sides get exactly one update.
    const bool camp = core::MyRandom::GetBoolean();
    Participants().UpdateAllFormations_PerTick(tick, camp);
    co_yield nullptr;

    Participants().UpdateAllFormations_PerTick(tick, !camp);
    Participants().UpdateWarProgress(tick);
    Participants().UpdateWarInfos();
    Participants().JudgeWar(tick);
    isCurTickProcessing = false;
}

void TickManager::SetTickInterval(float interval) {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(interval > 0.0f))
        throw std::invalid_argument(fmt::format("TickManager: tick interval {} is not positive", interval));
    // An interval of 0.1 gives a scale of 2, so scaled time runs twice as fast and covers the same
    // 0.2 per tick.
    curDeltaTimeScale = DEFAULT_TICK_INTERVAL / interval;
    curTickInterval = interval;
}

bool TickManager::CheckTickInfosReady(int32_t tick) const {
    // Also true for a tick recorded as having no list, for which GetTickInfos returns nullopt.
    return FindRecord(tick) != nullptr;
}

void TickManager::MockTickInfosForTick(int32_t tick) {
    // An empty list differs from a null one: ProcessItems then receives a list with no entries
    // instead of null. A list already recorded for the tick is replaced.
    const NotificationList empty;
    RecordCopy(tick, &empty);
}

TickManager::TickInfosDict TickManager::GetTickInfosDict() const {
    TickInfosDict copy;
    for (int32_t tick = 1; tick <= curTickCount; ++tick) {
        const TickRecord* record = FindRecord(tick);
        // With ticks 1, 2 and 4 recorded, only 1 and 2 are returned, so the result has no gaps.
        if (record == nullptr) break;
        std::optional<NotificationList> list;
        if (record->hasList) {
            list.emplace();
            for (const Notification& notification : RecordedItems(*record)) list->Add(notification);
        }
        copy.emplace(tick, std::move(list));
    }
    return copy;
}

void TickManager::SetTickInfosDict(TickInfosDict infosDict) {
    ForgetRecords();
    for (auto& [tick, list] : infosDict) RecordCopy(tick, list ? &*list : nullptr);
}

std::optional<std::span<const Notification>> TickManager::GetTickInfos(int32_t tick) const {
    const TickRecord* record = FindRecord(tick);
    if (record == nullptr || !record->hasList) return std::nullopt;
    return RecordedItems(*record);
}

bool TickManager::ValidateTick(int32_t tick, int32_t val) const {
    const std::optional<int32_t> value = GetTickValidateValue(tick);
    return !value || *value == val;
}

std::optional<int32_t> TickManager::GetTickValidateValue(int32_t tick) const {
    if (tick < 0 || static_cast<size_t>(tick) >= tickValidateValues.size()) return std::nullopt;
    return tickValidateValues[static_cast<size_t>(tick)];
}

void TickManager::InstallOfflineNotifier() {
    // Capturing `this` is sound because the class cannot be copied, so the handler cannot end up
    // in another engine.
    notifyTickInfosHandler = [this](int32_t tick) { NotifyTickInfos_Offline(tick); };
}

void TickManager::InstallOnlineNotifier() {
    notifyTickInfosHandler = [this](int32_t tick) { NotifyTickInfos_Online(tick); };
}

void TickManager::NotifyTickInfos_Offline(int32_t tick) {
    // The queue is appended straight to the store as a fresh range (offline, a tick is
    // recorded once; SetInitLockedTick's empty lists leave no range behind).
    const int32_t first = recordedItems.size;
    Participants().TakeItemNotificationsByTick(recordedItems);
    TickRecord& record = RecordSlot(tick);
    record.recorded = true;
    record.hasList = true;
    record.first = first;
    record.count = recordedItems.size - first;
    record.room = record.count;
}

void TickManager::NotifyTickInfos_Online(int32_t tick) {
    LocalTickMessage& message = localTickMessage;
    message.tick = tick;
    message.notifications.Clear();
    // The message object is reused, so last tick's optional values must be removed or they would
    // be sent again.
    message.fps.reset();
    message.validateValue.reset();
    Participants().TakeItemNotificationsByTick(message.notifications);
    if (needNotifyFPSToServer && tick >= nextNotifyFPSToServerTick) {
        message.fps = static_cast<int32_t>(std::lround(Participants().GetFps()));
        // Counted from the tick that reported: if tick 1 reports, the next report is due at tick
        // 6.
        nextNotifyFPSToServerTick = tick + DEFAULT_NOTIFY_FPS_TO_SERVER_TICKS_INTERVAL;
    }
    if (tick >= nextValidateTick) {
        message.validateValue = GetTickValidateValue(tick);
        nextValidateTick = tick + DEFAULT_VALIDATE_TICKS_INTERVAL;
    }
    (eventManager ? *eventManager : core::ClientEventManager::Instance())
        .FireEvent(core::ClientEvent::CE_LOCAL_TICK_INFOS_UPDATE, &message);
}

void TickManager::OnServerTickInfosUpdateEventHandler(core::EventArg msgObj) {
    const ServerTickMessage* message = msgObj.As<ServerTickMessage>();
    if (message == nullptr)
        throw std::invalid_argument("TickManager: CE_SERVER_TICK_INFOS_UPDATE without a ServerTickMessage");
    OnServerTickInfosUpdate(*message);
}

void TickManager::OnServerTickInfosUpdate(const ServerTickMessage& message) {
    const int32_t n = static_cast<int32_t>(message.tickInfos.size());
    for (int32_t k = 0; k < n; ++k) {
        const std::optional<NotificationList>& list = message.tickInfos[static_cast<size_t>(k)];
        RecordCopy(message.firstTick + k, list ? &*list : nullptr);
    }
    // Ticks 10 to 12 give 10 + 3 - 1 = 12. Taking the maximum keeps a resend of older ticks from
    // lowering the mark.
    maxUpdatedTickByServer = std::max(maxUpdatedTickByServer, message.firstTick + n - 1);
    if (message.tickIntervalMs) {
        // The change is only noted here, for example 250 ms as 0.25 from the next tick on. The
        // running interval changes through SetTickInterval.
        changeTickIntervalTickForNet = curTickCount + 1;
        expectTickIntervalForNet = static_cast<float>(*message.tickIntervalMs) / 1000.0f;
    }
}

}  // namespace battle
