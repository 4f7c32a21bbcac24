#pragma once
// The replay's side of the lockstep: plays a recorded battle back into the tick engine as a
// network layer would play a peer's messages. It installs the online notifier (so nothing
// queued on this device reaches a tick: the viewer selects and looks but cannot command), takes
// the server's part by sending every recorded tick's notification list as a server tick message,
// and checks every tick against the recording: the check value drawn at its start and the state
// digest after it. The first tick that differs is kept with both values. One per loaded war,
// attached after the war's data are applied and detached before it is cleared; main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "core/EventArg.h"

namespace core {
class ClientEventManager;
}

namespace battle {

class TickManager;
class WarSteps;
struct WarReplay;

class ReplayPeer {
public:
    enum class DivergenceKind {
        // The check value drawn at the tick's start.
        CHECK_VALUE,
        // The battle state after the tick.
        STATE,
        // The battle goes on past the recording's last tick.
        PAST_END,
        // The battle ended before the recording's last tick.
        EARLY_END,
        // Same end tick, another result.
        RESULT,
    };
    struct Divergence {
        int32_t tick = 0;
        DivergenceKind kind = DivergenceKind::CHECK_VALUE;
        int64_t actual = 0;
        int64_t recorded = 0;
        // "tick 412: check value 37, recorded 512".
        std::string Describe() const;
    };

    // Both must outlive the peer.
    ReplayPeer(const WarReplay& replay, const WarSteps& war);
    ~ReplayPeer();
    ReplayPeer(const ReplayPeer&) = delete;
    ReplayPeer& operator=(const ReplayPeer&) = delete;

    // After loading step 2 (the tick engine has the war's data), before the first tick.
    void Attach();
    void Detach();
    // Once the war has stopped ticking: the last tick's state, the end tick and the result.
    void Finish();

    const std::optional<Divergence>& FirstDivergence() const { return divergence; }
    // Commands given on this device while the replay played; none reaches a tick.
    int32_t IgnoredCommands() const { return ignoredCommands; }

private:
    void OnLocalTickInfos(core::EventArg arg);
    void CheckState(int32_t tick);
    void Diverge(int32_t tick, DivergenceKind kind, int64_t actual, int64_t recorded);

    const WarReplay& replay;
    const WarSteps& war;
    TickManager& ticks;
    core::ClientEventManager& events;
    std::optional<Divergence> divergence;
    int32_t ignoredCommands = 0;
    bool attached = false;
};

}  // namespace battle
