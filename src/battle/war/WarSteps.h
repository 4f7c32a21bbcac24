#pragma once
// The war's order of work on the battle's process-wide managers: the sides, the loading steps,
// the start of play, one play frame (routines, result test, frame accounting, tick start,
// per-frame updates), the ending and the clearing. The war lifecycle calls these from its
// states, test drivers and batch runs call them in the same order; nothing else may reset,
// fill, update or clear the managers while a WarSteps is loaded. One at a time (the managers
// are shared), main thread only. Owns the war's sides, judge, result, battlefield and tick
// participants; the side AIs and the presentation are the caller's and must outlive Clear.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/WarResult.h"

namespace battle {

class IWarCameraCtrl;
class IWarPresentation;
class IWarResultRecord;
class IWarSideAIs;
class PlayerManager;
class WarJudge;
class WarScene;
class WarSidesUnitContext;
class WarTickParticipants;

class WarSteps {
public:
    enum class FrameResult {
        // The judge has set a result (possibly in this frame's tick step): the war starts ending
        // before any further per-frame work.
        HAS_RESULT,
        // A tick is overdue and the previous one still runs: the battle visibly waits.
        WAITED,
        // Frame time accounted, a tick started when due, the per-frame updates ran.
        MOVED,
    };

    WarSteps(IWarSideAIs& sideAIs, IWarPresentation& presentation);
    // Clears the war if it is still loaded.
    ~WarSteps();
    WarSteps(const WarSteps&) = delete;
    WarSteps& operator=(const WarSteps&) = delete;

    // Matching: the sides, to be filled by the caller before loading (a fresh, empty set).
    PlayerManager& Players() const { return *players; }
    // Matching: the side colours, the player's side group 0 and the opponent's group 1.
    void SetupSideColors();
    // Matching: the battle sequence starts at `startIndex` (the war's start position).
    void StartAt(int32_t startIndex);

    // Loading step 0: the judge with the war's time limit, every battle manager reset in the
    // war's order, the units' view of the war installed. The caller has reset the routine
    // manager when loading began (the loading itself may be a routine on it).
    void ResetManagers();
    // Loading step 1: the battlefield made current, its input handlers and cells, the camera
    // (may be null: none).
    void CreateBattlefield(IWarCameraCtrl* camera);
    // Loading step 2: the war's data applied in the war's order, then the side AIs: the
    // opponent's once the war tutorial is finished (if `opponentSideAI`), the player's slot
    // only when asked (a computer-against-computer battle).
    void ApplyWarDatas(bool opponentSideAI, bool playerSideAI);
    // Ready: the tick engine's initial locked ticks (none).
    void ReadyToStart();
    // Entering play at `gameTime`: the tick engine notes the start, input starts.
    void StartPlay(float gameTime);
    // One frame of play with this frame's war time.
    FrameResult PlayFrame(float deltaTime);
    // Without frames: the next tick from its start to its end, its routine advanced with
    // `deltaTime` per step. True when the war has a result after it.
    bool PlayTickWithoutFrames(float deltaTime);
    // Leaving play: input stops. Repeated calls do nothing.
    void EndPlay();
    // The ending starts: the camera's game-over animation and shake, the end tick frozen.
    void BeginEnding();
    // Pays the result into `record` (battle type 0 normal, 1 campaign) and saves it; nothing
    // without a result.
    void ApplyWarResult(int32_t battleType, IWarResultRecord& record) const;
    // One frame of the ending: the presentation moves, no tick runs.
    void EndingFrame();
    // The war's end: every manager cleared in the war's order, the battlefield dropped; the
    // sides and the result stay readable. A WarSteps serves one war.
    void Clear();

    // Before loading: the units see the war tutorial as finished or not as given (a replay's
    // recorded state), whatever the user's tutorial steps say.
    void ReplayWarTutorial(bool finished) { warTutorialOverride = finished; }
    // Whether each completed tick's state digest is kept for the war's replay (on by default).
    void SetRecording(bool on) { recording = on; }

    bool IsLoaded() const { return loaded; }
    bool HasResult() const { return warResult && warResult->CheckIfHasWarResult(); }
    // The last tick that ran its last step (0 before the first).
    int32_t CompletedTick() const { return completedTick; }
    const WarResult* Result() const { return warResult.get(); }
    WarJudge* Judge() const { return warJudge.get(); }
    WarScene* Scene() const { return scene.get(); }
    // The battle sequence's position when loading began (after matching's draws).
    int32_t StartIndex() const { return startIndex; }
    // The war tutorial's state as the units saw it when the war loaded (the tutorial battle's
    // opponent fields commanders at half life).
    bool WarTutorialFinished() const { return warTutorialFinished; }
    // The AI decision stream's state when the side AIs were made (loading step 2).
    uint64_t AIStreamState() const { return aiStreamState; }
    // Index t-1: the folded state digest after tick t (WarStateDigest), while recording.
    const std::vector<uint32_t>& TickDigests() const { return tickDigests; }

    // Called when a tick has run its last step, inside the frame (or headless step) that ran it,
    // before the result test.
    std::function<void(int32_t tick)> onTickDone;

private:
    void TickCompleted(int32_t tick);

    IWarSideAIs& sideAIs;
    IWarPresentation& presentation;
    std::unique_ptr<PlayerManager> players;
    std::unique_ptr<WarResult> warResult;
    std::unique_ptr<WarJudge> warJudge;
    std::unique_ptr<WarScene> scene;
    std::unique_ptr<WarTickParticipants> participants;
    std::unique_ptr<WarSidesUnitContext> unitContext;
    std::vector<uint32_t> tickDigests;
    int32_t completedTick = 0;
    int32_t startIndex = 0;
    uint64_t aiStreamState = 0;
    bool recording = true;
    std::optional<bool> warTutorialOverride;
    bool warTutorialFinished = true;
    bool loaded = false;
    bool playing = false;
};

}  // namespace battle
