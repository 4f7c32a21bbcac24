#pragma once
// One battle as it was played, enough to play it again: where it came from (the game's version
// and the hashes of the tables the battle reads), how it started (battle type, campaign level,
// the start index in the random table, both sides with their armies, the state of the AI's
// decision stream) and every tick's lockstep message: the notifications applied in it and its
// check value, with a digest of the battle state after the tick so that a divergence is found
// at the tick that caused it. The outcome it came to closes it. A plain value; ReplayFile reads
// and writes it, ReplayRecorder takes it from a war, ReplayPeer feeds it back to the tick.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "battle/Notification.h"
#include "battle/WarResultType.h"
#include "data/FormationWarData.h"

namespace battle {

class PlayerManager;

// One side as the battle matched it, colours left out (the war gives them again).
struct ReplaySide {
    int32_t playerId = 0;
    bool isPlayer = false;
    bool isControlled = false;
    std::string name;
    std::vector<data::FormationWarData> army;
};

// One tick: the check value drawn at its start, the state digest after its last step, and its
// notifications, `notificationCount` of WarReplay::notifications from `firstNotification`.
struct ReplayTick {
    int32_t checkValue = 0;
    uint32_t stateDigest = 0;
    int32_t firstNotification = 0;
    int32_t notificationCount = 0;
};

// The hash of one table file as the battle read it: the first 8 bytes of its SHA-256.
struct ReplayTableHash {
    std::string path;
    uint64_t hash = 0;
    friend bool operator==(const ReplayTableHash&, const ReplayTableHash&) = default;
};

struct WarReplay {
    std::string gameVersion;
    std::vector<ReplayTableHash> tableHashes;
    int32_t battleType = 0;
    // The war tutorial's state when the battle loaded (false: the tutorial battle).
    bool warTutorialFinished = true;
    // The campaign level a campaign battle was fought at (the stored level before the result).
    int32_t campaignLevel = 0;
    int32_t startIndex = 0;
    // The decision stream's state when the sides' AIs were made: with it the AIs decide again as
    // they did (a replay feeds the recorded commands instead).
    uint64_t aiStreamState = 0;
    std::vector<ReplaySide> sides;
    std::vector<ReplayTick> ticks;
    std::vector<Notification> notifications;
    WarResultType result = WarResultType::NONE;
    int32_t playerSurvivors = 0;
    int32_t opponentSurvivors = 0;

    int32_t TickCount() const { return static_cast<int32_t>(ticks.size()); }
    // Tick `tick` (1..TickCount()).
    const ReplayTick& Tick(int32_t tick) const { return ticks.at(static_cast<size_t>(tick - 1)); }
    std::span<const Notification> TickNotifications(int32_t tick) const;
    // Appends tick TickCount() + 1.
    void AddTick(int32_t checkValue, uint32_t stateDigest, std::span<const Notification> tickNotifications);
    // Fills an empty `players` with the recorded sides, in their order.
    void CreatePlayers(PlayerManager& players) const;
};

}  // namespace battle
