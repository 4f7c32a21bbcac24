#pragma once
// The battle scene's war lifecycle: one war from the moment the scene "War" is made until the
// player is sent back to the main menu. Its state machine matches the sides, loads the battle in
// four routine steps, starts play, feeds the tick engine every frame through the war's order of
// work (WarSteps), notices the result, plays the 2.5-second ending, pays the result, shows the
// result window and clears everything. It also owns the battle type, the war time scale (pause
// and speed), the reaction to the application being suspended and the player's quit request.
// One per battle scene (Instance() while it exists); the scene builder sets its scene fields
// before it is created. What lives above the battle is reached through WarHooks. Main thread only.
//
// Every battle played is kept as a replay (ReplayArchive, and in memory for the result window's
// "Watch replay"). A war opened to watch a replay plays the recorded battle through the same
// states: matched from the replay, no side AI, its commands fed by a ReplayPeer, no result paid,
// and the viewer's own tutorial neither hinted nor advanced (it is someone else's battle); at the
// end it stands paused on the last tick, and SeekReplay re-simulates to any tick.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "battle/WarResultType.h"
#include "core/EventArg.h"
#include "core/FSMBehaviour.h"
#include "core/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
}

namespace battle {

class IWarCameraCtrl;
class IWarScreen;
class IWarTutorialSteps;
class PlayerManager;
class ReplayPeer;
class WarJudge;
class WarScene;
class WarSteps;
struct WarReplay;

class WarManager final : public platform::Component, public core::FSMBehaviour {
public:
    static constexpr int32_t WAR_BATTLE_TYPE_NORMAL = 0;
    static constexpr int32_t WAR_BATTLE_TYPE_CAMPAIGN = 1;
    static constexpr int32_t DEFAULT_WAR_LIMIT_SECS = 210;
    static constexpr float MIN_WAR_GOING_TO_END_DURATION = 2.5f;
    static constexpr float MAX_SUSPENDTIME = 3.0f;
    static constexpr std::string_view SCENE_NAME = "War";
    static constexpr std::string_view MAIN_MENU_SCENE_NAME = "WarSceneSelect";
    static constexpr std::string_view SEARCHING_OPPONENT_DESC = "SEARCHING OPPONENT ...";
    // War time scales the speed button offers; a watched replay also runs at x8.
    static constexpr int32_t WAR_TIME_SCALES[] = {1, 2, 4};
    static constexpr int32_t REPLAY_TIME_SCALES[] = {1, 2, 4, 8};

    // The type of the battle being opened.
    static inline int32_t CUR_WAR_BATTLE_TYPE = WAR_BATTLE_TYPE_NORMAL;

    static WarManager* Instance() { return instance; }
    // Nothing while a war lifecycle exists; otherwise stores the type and opens the loading
    // window with "SEARCHING OPPONENT ...", which then loads the scene "War".
    static void OpenWarScene(int32_t battleTypeInt);
    // Loads the scene "War" unless a war lifecycle exists.
    static void GoToWarScene();
    // The player's formations under a side AI in the next battles (a session played without a
    // person); commands then come through the same road as the opponent's.
    static void SetPlayerSideAI(bool enabled) { playerSideAI = enabled; }
    static bool PlayerSideAI() { return playerSideAI; }

    // The next war plays `replay` back: the war running now is quit (no result is paid during
    // play), or, with none, the loading window opens the battle scene.
    static void WatchReplay(std::shared_ptr<const WarReplay> replay);
    // Reads the file and watches it; false with the reason in `error` for an unreadable replay.
    static bool WatchReplayFile(const std::filesystem::path& file, std::string* error);
    // The replay of the last battle played in this process (null before one), and its file (empty
    // when it could not be kept).
    static std::shared_ptr<const WarReplay> LastReplay() { return lastReplay; }
    static const std::filesystem::path& LastReplayFile() { return lastReplayFile; }

    // Scene fields, set by the scene builder: the battle camera and the object shown while a
    // formation is selected (either may be null).
    IWarCameraCtrl* warCameraCtrl = nullptr;
    platform::SceneObject* WarFieldObj = nullptr;

    WarManager();
    ~WarManager() override;

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Ends the war from play, the ending or the result window; during play no result is applied.
    void QuitWar();
    bool IsPlaying() const;
    bool WarStarted() const { return warStarted; }
    bool IsWarLoadingFinished() const { return isWarLoadingFinished; }
    int32_t BattleType() const { return battleType; }
    WarResultType WarResult() const;
    PlayerWarResultType PlayerWarResult() const;
    bool CheckIfHasWarResult() const;
    // Null outside a loaded war.
    WarScene* CurWarScene() const;
    WarJudge* CurWarJudge() const;
    PlayerManager* PlayerMgr() const;
    IWarScreen* UIWarWnd() const { return uiWarWnd; }
    // The war's order of work of this battle (null before matching).
    WarSteps* Steps() const { return steps.get(); }
    float WarStartTime() const { return warStartTime; }
    float WarEndTime() const { return warEndTime; }
    float TotalGoingToEndTime() const { return totalGoingToEndTime; }
    // Rendered frames of play (not counting paused ones).
    int32_t PlayFrames() const { return playFrames; }

    // The war time scale: how many war frames of this frame's duration every rendered frame of
    // play runs (1, 2 or 4; std::invalid_argument otherwise). Pause runs none. Neither changes a
    // battle's outcome: the tick engine accounts whatever frame time it is given.
    void SetWarTimeScale(int32_t scale);
    int32_t WarTimeScale() const { return warTimeScale; }
    void SetWarPaused(bool paused) { warPaused = paused; }
    bool IsWarPaused() const { return warPaused; }

    void SetWarStartTime(float startTime) { warStartTime = startTime; }
    void SetWarWaitToStart();
    void LoadWar();

    // The replay this war plays back (null in a war that is played).
    const WarReplay* Replay() const { return replay.get(); }
    bool IsReplay() const { return replay != nullptr; }
    // While a replay plays: its peer (the first divergence it found), whether it stands at its end.
    const ReplayPeer* ReplayPeerOf() const { return replayPeer.get(); }
    bool IsReplayAtEnd() const { return replayAtEnd; }
    // During play of a replay: the battle re-simulated headless from its start to `tick` (clamped
    // to the recording) and shown from there, the camera looking where it looked. Nothing otherwise.
    void SeekReplay(int32_t tick);

protected:
    void InitFiniteStateMachine(core::StateEventDict& stateEventDict) override;
    void InitStateFunc(core::StateFuncDict& stateStartFuncDict, core::StateFuncDict& stateUpdateFuncDict,
                       core::StateFuncDict& stateEndFuncDict) override;
    core::FSMState GetInitFSMState() override;

private:
    // MATCHING_OPPONENT
    void OnMatchingOpponent_Start();
    void OnMatchingOpponent_Update();
    // WAR_LOAD_LEVEL
    void OnWarLoadLevel_Start();
    void OnWarLoadLevel_Update();
    void OnWarLoadLevel_End();
    core::Routine ProcessWarLoading();
    // WAR_READY, WAR_WAIT_TO_START
    void OnWarReady_Update();
    void OnWarWaitToStart_Update();
    // WAR_PLAY
    void OnWarPlay_Start();
    void OnWarPlay_Update();
    void OnWarPlay_End();
    // WAR_GOING_TO_END
    void OnWarGoingToEnd_Start();
    void OnWarGoingToEnd_Update();
    // WAR_RESULT, WAR_END
    void OnWarResult_Start();
    void OnWarEnd_Start();

    // The war's replay into the archive and LastReplay; once per war, never for a watched one.
    void KeepReplay();
    // A watched replay reached its result: checked, paused on its last tick.
    void EndReplayPlayback();
    void OnFormItemSelected(core::EventArg arg);
    void OnFormItemUnselected(core::EventArg arg);
    void DestroyWarScreen();
    static float FrameTime();
    static float GameTime();

    static inline WarManager* instance = nullptr;
    static inline bool playerSideAI = false;
    static inline std::shared_ptr<const WarReplay> pendingReplay;
    static inline std::shared_ptr<const WarReplay> lastReplay;
    static inline std::filesystem::path lastReplayFile;

    std::unique_ptr<WarSteps> steps;
    std::shared_ptr<const WarReplay> replay;
    std::unique_ptr<ReplayPeer> replayPeer;
    int32_t campaignLevel = 0;
    bool replayKept = false;
    // The viewer's tutorial steps, put aside while a replay plays and given back at its end.
    IWarTutorialSteps* viewerTutorialSteps = nullptr;
    bool replayAtEnd = false;
    IWarScreen* uiWarWnd = nullptr;
    int32_t battleType = WAR_BATTLE_TYPE_NORMAL;
    bool isOpponentMatched = false;
    bool isWarLoadingFinished = false;
    bool warStarted = false;
    bool eventsRegistered = false;
    float warStartTime = 0.0f;
    float warEndTime = 0.0f;
    float totalGoingToEndTime = 0.0f;
    float suspendTime = 0.0f;
    int32_t warTimeScale = 1;
    bool warPaused = false;
    int32_t playFrames = 0;
};

}  // namespace battle
