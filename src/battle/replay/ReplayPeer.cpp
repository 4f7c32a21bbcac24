/*
 * Plays the server's part for a recorded battle and looks for the first point where the battle run
 * now departs from it. Attach hands the tick manager all recorded ticks at once; after that each
 * local tick message brings a check of the previous tick's state digest and of the new tick's
 * check value. Finish is for the end of the battle and compares the last digest, the length and
 * the result.
 */
#include "battle/replay/ReplayPeer.h"

#include <fmt/format.h>

#include "battle/LockstepMessages.h"
#include "battle/TickManager.h"
#include "battle/WarResultType.h"
#include "battle/replay/WarReplay.h"
#include "battle/war/WarSteps.h"
#include "core/ClientEventManager.h"

namespace battle {

std::string ReplayPeer::Divergence::Describe() const {
    // What actual and recorded hold depends on the kind: check values, digests, tick numbers or
    // result numbers. Each case must match what was passed to Diverge for it.
    switch (kind) {
        case DivergenceKind::CHECK_VALUE:
            return fmt::format("tick {}: check value {}, recorded {}", tick, actual, recorded);
        case DivergenceKind::STATE:
            return fmt::format("tick {}: state digest {:08x}, recorded {:08x}", tick, actual, recorded);
        case DivergenceKind::PAST_END:
            return fmt::format("tick {}: the battle goes on, the recording ended at tick {}", tick, recorded);
        case DivergenceKind::EARLY_END:
            return fmt::format("tick {}: the battle ended, the recording goes on to tick {}", tick, recorded);
        case DivergenceKind::RESULT:
            return fmt::format("tick {}: result {}, recorded {}", tick,
                               WarResultTypeName(static_cast<WarResultType>(actual)),
                               WarResultTypeName(static_cast<WarResultType>(recorded)));
    }
    return {};
}

ReplayPeer::ReplayPeer(const WarReplay& replay, const WarSteps& war)
    : replay(replay),
      war(war),
      ticks(TickManager::Instance()),
      events(core::ClientEventManager::Instance()) {}

ReplayPeer::~ReplayPeer() {
    // The registered callbacks point at this object and must not outlive it.
    Detach();
}

void ReplayPeer::Attach() {
    if (attached) return;
    attached = true;
    ticks.InstallOnlineNotifier();
    events.Register(core::ClientEvent::CE_LOCAL_TICK_INFOS_UPDATE,
                    core::ClientEventCallback(this, &ReplayPeer::OnLocalTickInfos));
    events.Register(core::ClientEvent::CE_SERVER_TICK_INFOS_UPDATE,
                    core::ClientEventCallback(&ticks, &TickManager::OnServerTickInfosUpdateEventHandler));
    // The whole recording in one message, as a server that is ahead of the viewer would send it.
    ServerTickMessage message;
    // Recorded ticks count from 1, so entry 0 of tickInfos is tick 1.
    message.firstTick = 1;
    message.tickInfos.reserve(static_cast<size_t>(replay.TickCount()));
    for (int32_t tick = 1; tick <= replay.TickCount(); ++tick) {
        NotificationList list;
        for (const Notification& notification : replay.TickNotifications(tick)) list.Add(notification);
        message.tickInfos.emplace_back(std::move(list));
    }
    // Must follow the registrations above, as the tick manager receives the recording through this
    // very event.
    events.FireEvent(core::ClientEvent::CE_SERVER_TICK_INFOS_UPDATE, &message);
}

void ReplayPeer::Detach() {
    if (!attached) return;
    attached = false;
    events.Unregister(core::ClientEvent::CE_LOCAL_TICK_INFOS_UPDATE,
                      core::ClientEventCallback(this, &ReplayPeer::OnLocalTickInfos));
    events.Unregister(core::ClientEvent::CE_SERVER_TICK_INFOS_UPDATE,
                      core::ClientEventCallback(&ticks, &TickManager::OnServerTickInfosUpdateEventHandler));
}

void ReplayPeer::OnLocalTickInfos(core::EventArg arg) {
    const LocalTickMessage* message = arg.As<LocalTickMessage>();
    if (message == nullptr) return;
    const int32_t tick = message->tick;
    // The viewer's own commands are counted and go no further in this handler.
    ignoredCommands += message->notifications.size;
    // The previous tick has run its last step by now.
    CheckState(tick - 1);
    if (tick > replay.TickCount()) {
        // Nothing was recorded this far: the tick runs without commands so the battle can be shown.
        ticks.MockTickInfosForTick(tick);
        Diverge(tick, DivergenceKind::PAST_END, tick, replay.TickCount());
        return;
    }
    const int32_t recorded = replay.Tick(tick).checkValue;
    // A tick without a value of its own is reported as -1, which no recording read from a file can
    // hold.
    if (!ticks.ValidateTick(tick, recorded))
        Diverge(tick, DivergenceKind::CHECK_VALUE, ticks.GetTickValidateValue(tick).value_or(-1), recorded);
}

// Ticks count from 1 and digests from 0, so tick 5 is compared with digests[4]. Returns quietly
// when there is nothing to compare: tick 0, asked for when tick 1 arrives, a tick beyond the
// recording, or one whose digest is not there yet.
void ReplayPeer::CheckState(int32_t tick) {
    if (tick < 1 || tick > replay.TickCount()) return;
    const auto& digests = war.TickDigests();
    if (static_cast<size_t>(tick) > digests.size()) return;
    const uint32_t actual = digests[static_cast<size_t>(tick - 1)];
    const uint32_t recorded = replay.Tick(tick).stateDigest;
    if (actual != recorded) Diverge(tick, DivergenceKind::STATE, actual, recorded);
}

void ReplayPeer::Finish() {
    const int32_t end = war.CompletedTick();
    // A tick's digest is otherwise checked when the next tick arrives, and the last tick has no
    // next one.
    CheckState(end);
    if (end < replay.TickCount()) {
        Diverge(end, DivergenceKind::EARLY_END, end, replay.TickCount());
        return;
    }
    // A war without a result counts as NONE, so it still differs from a recording that has one. A
    // battle that ran past the recording skips this comparison.
    const WarResultType result = war.Result() ? war.Result()->warResultType : WarResultType::NONE;
    if (end == replay.TickCount() && result != replay.result)
        Diverge(end, DivergenceKind::RESULT, static_cast<int64_t>(result),
                static_cast<int64_t>(replay.result));
}

void ReplayPeer::Diverge(int32_t tick, DivergenceKind kind, int64_t actual, int64_t recorded) {
    // Later differences tend to follow from the first, so that one is kept and the rest are
    // dropped.
    if (!divergence) divergence = Divergence{tick, kind, actual, recorded};
}

}  // namespace battle
