#pragma once
// One whole battle through the war's own order of work (battle::WarSteps), for tests and
// benchmarks: fixed sides, a fixed frame time, the ticks with or without frames, the optional
// ending, and what a test compares afterwards (check values, unit digests, the result). One
// driver at a time (the managers are process-wide), main thread only. The data tables must be
// loaded first (LoadTables); presentation hooks, atlases and effect sheets are the caller's.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "battle/WarResultType.h"
#include "data/FormationWarData.h"

namespace battle {
class IWarCameraCtrl;
class IWarResultRecord;
class PlayerManager;
class WarScene;
class WarSteps;
}  // namespace battle
namespace ai {
class WarGlobalAIs;
}

namespace testsupport {

struct BattleSetup {
    std::vector<data::FormationWarData> playerArmy;
    std::vector<data::FormationWarData> opponentArmy;
    // The battle sequence's start position (the lifecycle draws it from the engine).
    int32_t startIndex = 0;
    // Seconds per rendered frame; the tick engine turns them into 0.2-second ticks.
    float frameTime = 1.0f / 30.0f;
    // Seeds every engine generator stream (effects, colours, the AI's decisions).
    uint64_t engineSeed = 1;
    bool opponentSideAI = true;
    // Fixed targets instead of side AIs: after the deploying first tick, every formation of each
    // side is ordered through its command item to attack enemy slot `attackOrder(slot, enemies)`.
    std::function<int32_t(int32_t slot, int32_t enemies)> attackOrder;
    // The war's playerGlobalAI slot: a computer-against-computer battle.
    bool playerSideAI = false;
    // Ticks only, no frame pacing and no per-frame updates: each tick's routine is advanced to
    // its end at once. The battle must come out the same as with frames.
    bool headless = false;
    // A digest of every unit's cell, live and state after each tick (costs a walk per tick).
    bool recordDigests = true;
    // The war's own per-tick state digests, which its replay keeps (the game always keeps them).
    bool recordReplay = true;
    // After the result, the 2.5-second ending of per-frame presentation updates.
    bool playEnding = false;
    // Optional: the battle camera, and the records a result is paid into (battleType 0 or 1).
    battle::IWarCameraCtrl* camera = nullptr;
    battle::IWarResultRecord* resultRecord = nullptr;
    int32_t battleType = 0;
};

struct BattleOutcome {
    // Index t-1 holds tick t's value.
    std::vector<int32_t> checkValues;
    std::vector<uint64_t> digests;
    battle::WarResultType warResultType = battle::WarResultType::NONE;
    battle::PlayerWarResultType playerWarResult = battle::PlayerWarResultType::NONE;
    int32_t endTick = 0;
    // Live formations per side at the end.
    int32_t playerSurvivors = 0;
    int32_t opponentSurvivors = 0;
    friend bool operator==(const BattleOutcome&, const BattleOutcome&) = default;
};

class BattleDriver {
public:
    // Troops, commanders, shapes, bullets, AI marks and the random table from the built resources.
    static void LoadTables();
    // Level index `level` for every formation; kinds walk the commander table from `firstKind`,
    // shapes from `firstShape`.
    static std::vector<data::FormationWarData> Army(int32_t count, int32_t level, int32_t firstKind,
                                                    int32_t firstShape);

    explicit BattleDriver(BattleSetup setup);
    // Clears the battle if it is still loaded.
    ~BattleDriver();
    BattleDriver(const BattleDriver&) = delete;
    BattleDriver& operator=(const BattleDriver&) = delete;

    // Matching, loading, ready, wait-to-start and the start of play.
    void Load();
    // One play frame; false once the result has been seen (the war starts ending) or the
    // battle was never loaded.
    bool Frame();
    // Headless: the next tick from start to end. False once the war has a result.
    bool Tick();
    // Load, frames (or ticks) until the result, the ending if asked, Clear. Throws if the
    // battle never ends.
    BattleOutcome Run();
    // The war's end: every manager cleared in the war's order.
    void Clear();

    // Called after every tick has run its last step (inside the frame that finished it).
    std::function<void(int32_t tick)> onTickDone;
    // Called after every play frame's per-frame updates.
    std::function<void()> onFrameDone;

    const BattleSetup& Setup() const { return setup; }
    bool HasResult() const;
    int32_t CompletedTick() const { return completedTick; }
    // Play frames run so far (none in headless runs).
    int32_t Frames() const { return frames; }
    battle::WarScene* Scene() const;
    // The war's order of work while the battle is loaded (its replay is taken from it).
    battle::WarSteps* War() const { return war.get(); }
    ai::WarGlobalAIs& SideAIs() const { return *sideAIs; }
    // The outcome as far as the battle has come (check values up to the completed tick).
    BattleOutcome Snapshot() const;
    // Every unit of the battle, ended ones included; order is the battle's.
    static uint64_t StateDigest();

private:
    void OnTickCompleted(int32_t tick);
    void OrderAttacks() const;
    void PlayEnding();

    BattleSetup setup;
    std::unique_ptr<ai::WarGlobalAIs> sideAIs;
    std::unique_ptr<battle::WarSteps> war;
    std::vector<uint64_t> digests;
    float gameTime = 0.0f;
    int32_t frames = 0;
    int32_t completedTick = 0;
    bool ending = false;
};

}  // namespace testsupport
