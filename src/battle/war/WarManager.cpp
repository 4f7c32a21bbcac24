/*
 * Runs one battle as a state machine, from matching through loading, play and ending to the result
 * and the next scene. The states hold little battle logic: they call WarSteps in a fixed order and
 * tie it to the windows, the camera and the frame clock. Static entry points leave the battle type
 * or a pending replay behind, and the instance created with the scene picks them up in OnCreate. A
 * watched replay takes the same road through loading and play, but its end only pauses it in
 * WAR_PLAY, where it can be sought again. `instance` allows one lifecycle at a time.
 */
#include "battle/war/WarManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "battle/IWarResultRecord.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerItem_Formation.h"
#include "battle/TickManager.h"
#include "battle/WarJudge.h"
#include "battle/WarScene.h"
#include "battle/hooks/CommandItemHooks.h"
#include "battle/hooks/IWarCameraCtrl.h"
#include "battle/replay/ReplayArchive.h"
#include "battle/replay/ReplayFile.h"
#include "battle/replay/ReplayPeer.h"
#include "battle/replay/ReplayPlayback.h"
#include "battle/replay/ReplayRecorder.h"
#include "battle/replay/WarReplay.h"
#include "battle/war/WarHooks.h"
#include "battle/war/WarSteps.h"
#include "core/ClientEventManager.h"
#include "core/MyCoroutineManager.h"
#include "platform/EngineRandom.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace battle {

using core::FSMEvent;
using core::FSMState;

namespace {

bool WarTutorialFinished() {
    return CommandItemHooks::TutorialSteps().IsTutorialFinished(WarTutorialStep::WAR_TUTORIAL);
}

void LoadScene(std::string_view name) {
    platform::Engine::Instance().Scene().LoadScene(name);
}

}  // namespace

void WarManager::OpenWarScene(int32_t battleTypeInt) {
    if (instance != nullptr) return;
    // Kept in a static because the manager that will use it exists only once the scene is loaded;
    // OnCreate reads it there.
    CUR_WAR_BATTLE_TYPE = battleTypeInt;
    WarHooks::Screens().OpenLoading(SEARCHING_OPPONENT_DESC, &WarManager::GoToWarScene);
}

void WarManager::GoToWarScene() {
    // Asked again because this runs as the loading window's callback, and a war may have come up
    // since the request.
    if (instance != nullptr) return;
    LoadScene(SCENE_NAME);
}

void WarManager::WatchReplay(std::shared_ptr<const WarReplay> watched) {
    if (!watched) return;
    // Set before quitting the running war, because OnWarEnd_Start looks at it to choose between
    // the battle scene and the main menu.
    pendingReplay = std::move(watched);
    if (instance != nullptr) {
        instance->QuitWar();
        return;
    }
    WarHooks::Screens().OpenLoading("", &WarManager::GoToWarScene);
}

bool WarManager::WatchReplayFile(const std::filesystem::path& file, std::string* error) {
    try {
        WatchReplay(std::make_shared<const WarReplay>(ReplayFile::Read(file)));
        return true;
    } catch (const ReplayError& e) {
        if (error != nullptr) *error = e.what();
        return false;
    }
}

WarManager::WarManager() = default;

WarManager::~WarManager() {
    if (instance == this) instance = nullptr;
}

float WarManager::FrameTime() {
    return platform::Time::DeltaTime();
}

float WarManager::GameTime() {
    return platform::Time::GameTime();
}

void WarManager::OnCreate() {
    if (instance != nullptr && instance != this)
        throw std::logic_error("WarManager: a second war lifecycle in the battle scene");
    instance = this;
    battleType = CUR_WAR_BATTLE_TYPE;
    if (pendingReplay) {
        // Moving it out empties the pending slot, so the next battle scene is an ordinary one
        // unless another replay is asked for. Replay and battle type are settled before the base
        // class takes over, since the first state branches on `replay`.
        replay = std::move(pendingReplay);
        battleType = replay->battleType;
        // The viewer's own tutorial steps are set aside while the replay runs, so the recorded
        // tutorial state and the FinishTutorial at the war's end do not touch them. OnDestroy puts
        // them back.
        viewerTutorialSteps = &CommandItemHooks::TutorialSteps();
        CommandItemHooks::InstallTutorialSteps(nullptr);
    }
    core::FSMBehaviour::OnCreate();
}

void WarManager::Start() {
    WarHooks::Presentation().PlayBgMusic();
}

void WarManager::Update() {
    core::FSMBehaviour::Update();
}

void WarManager::OnDestroy() {
    WarHooks::Presentation().StopBgMusic();
    // A scene replaced without the war's end (the process quitting) still leaves no battle behind.
    if (eventsRegistered) OnWarPlay_End();
    DestroyWarScreen();
    if (replay) WarHooks::Screens().CloseReplayBar();
    // The peer refers to both the replay and the war, and has to be gone before the war is
    // cleared.
    replayPeer.reset();
    if (steps) steps->Clear();
    if (viewerTutorialSteps != nullptr) CommandItemHooks::InstallTutorialSteps(viewerTutorialSteps);
    viewerTutorialSteps = nullptr;
    if (instance == this) instance = nullptr;
}

void WarManager::OnApplicationPause(bool paused) {
    if (paused) {
        suspendTime = platform::Time::RealtimeSinceStartup();
        return;
    }
    const float away = platform::Time::RealtimeSinceStartup() - suspendTime;
    // The tutorial battle is never abandoned: a new player must be able to finish it. Nor is a
    // replay: it pays nothing, so there is nothing to gain by stepping away.
    if (State() == FSMState::WAR_PLAY && away > MAX_SUSPENDTIME && WarTutorialFinished() && !replay) {
        platform::Log(platform::LogCategory::Battle, "War abandoned after {:.1f} s away", away);
        OnEvent(FSMEvent::WAR_END);
    }
}

void WarManager::InitFiniteStateMachine(core::StateEventDict& table) {
    table[FSMState::MATCHING_OPPONENT] = {{FSMEvent::WAR_LOAD, FSMState::WAR_LOAD_LEVEL}};
    table[FSMState::WAR_LOAD_LEVEL] = {{FSMEvent::WAR_READY, FSMState::WAR_READY}};
    table[FSMState::WAR_READY] = {{FSMEvent::WAR_WAIT_TO_START, FSMState::WAR_WAIT_TO_START}};
    table[FSMState::WAR_WAIT_TO_START] = {{FSMEvent::WAR_START, FSMState::WAR_PLAY}};
    // Play has two ways out: a result leads through the ending to the result window, while
    // quitting goes straight to WAR_END and shows none. WAR_END has no way out; the next scene
    // load replaces the manager.
    table[FSMState::WAR_PLAY] = {{FSMEvent::WAR_GOING_TO_END, FSMState::WAR_GOING_TO_END},
                                 {FSMEvent::WAR_END, FSMState::WAR_END}};
    table[FSMState::WAR_GOING_TO_END] = {{FSMEvent::WAR_SHOW_RESULT, FSMState::WAR_RESULT},
                                         {FSMEvent::WAR_END, FSMState::WAR_END}};
    table[FSMState::WAR_RESULT] = {{FSMEvent::WAR_END, FSMState::WAR_END}};
    table[FSMState::WAR_END] = {};
}

void WarManager::InitStateFunc(core::StateFuncDict& start, core::StateFuncDict& update,
                               core::StateFuncDict& end) {
    // Every state first gets an empty entry in all three tables, so a state without a handler,
    // such as the start of WAR_READY, still has its key.
    for (FSMState state : {FSMState::MATCHING_OPPONENT, FSMState::WAR_LOAD_LEVEL, FSMState::WAR_READY,
                           FSMState::WAR_WAIT_TO_START, FSMState::WAR_PLAY, FSMState::WAR_GOING_TO_END,
                           FSMState::WAR_RESULT, FSMState::WAR_END}) {
        start[state] = nullptr;
        update[state] = nullptr;
        end[state] = nullptr;
    }
    start[FSMState::MATCHING_OPPONENT] = [this] { OnMatchingOpponent_Start(); };
    update[FSMState::MATCHING_OPPONENT] = [this] { OnMatchingOpponent_Update(); };
    start[FSMState::WAR_LOAD_LEVEL] = [this] { OnWarLoadLevel_Start(); };
    update[FSMState::WAR_LOAD_LEVEL] = [this] { OnWarLoadLevel_Update(); };
    end[FSMState::WAR_LOAD_LEVEL] = [this] { OnWarLoadLevel_End(); };
    update[FSMState::WAR_READY] = [this] { OnWarReady_Update(); };
    update[FSMState::WAR_WAIT_TO_START] = [this] { OnWarWaitToStart_Update(); };
    start[FSMState::WAR_PLAY] = [this] { OnWarPlay_Start(); };
    update[FSMState::WAR_PLAY] = [this] { OnWarPlay_Update(); };
    end[FSMState::WAR_PLAY] = [this] { OnWarPlay_End(); };
    start[FSMState::WAR_GOING_TO_END] = [this] { OnWarGoingToEnd_Start(); };
    update[FSMState::WAR_GOING_TO_END] = [this] { OnWarGoingToEnd_Update(); };
    start[FSMState::WAR_RESULT] = [this] { OnWarResult_Start(); };
    start[FSMState::WAR_END] = [this] { OnWarEnd_Start(); };
}

FSMState WarManager::GetInitFSMState() {
    return FSMState::MATCHING_OPPONENT;
}

void WarManager::OnMatchingOpponent_Start() {
    // A replay brings its own sides and start index, so it returns before the player records are
    // needed and draws no random number.
    if (replay) {
        steps = std::make_unique<WarSteps>(WarHooks::SideAIs(), WarHooks::Presentation());
        ReplayPlayback::Match(*steps, *replay);
        isOpponentMatched = true;
        return;
    }
    IWarRecords* records = WarHooks::Records();
    if (records == nullptr) throw std::logic_error("WarManager: no player records are installed (WarHooks)");
    // Read before the battle, since the result may change the stored level; KeepReplay records
    // this copy.
    campaignLevel = records->ResultRecord().GetCurCampaignLevel();
    const float startDraw = platform::EngineRandom::General().Value();
    steps = std::make_unique<WarSteps>(WarHooks::SideAIs(), WarHooks::Presentation());
    // The draw is scaled and rounded to the nearest index: 0.4376 becomes 438.
    steps->StartAt(static_cast<int32_t>(std::lround(startDraw * 1000.0f)));
    records->CreateWarPlayers(steps->Players(), battleType);
    steps->SetupSideColors();
    isOpponentMatched = true;
}

void WarManager::OnMatchingOpponent_Update() {
    if (isOpponentMatched) LoadWar();
}

void WarManager::LoadWar() {
    OnEvent(FSMEvent::WAR_LOAD);
}

void WarManager::SetWarWaitToStart() {
    OnEvent(FSMEvent::WAR_WAIT_TO_START);
}

void WarManager::OnWarLoadLevel_Start() {
    core::MyCoroutineManager::Reset();
    core::MyCoroutineManager::StartCoroutine(ProcessWarLoading());
}

void WarManager::OnWarLoadLevel_Update() {
    // Tested before the routine is advanced, so the state is left on the update after the one in
    // which loading finished.
    if (isWarLoadingFinished) {
        OnEvent(FSMEvent::WAR_READY);
        core::ClientEventManager::Instance().FireEvent(core::ClientEvent::CE_WAR_LOADED);
        return;
    }
    core::MyCoroutineManager::Update(FrameTime());
}

void WarManager::OnWarLoadLevel_End() {
    platform::Resources::Instance().UnloadUnusedAssets();
}

// Loads in four steps with a yield between them, each resumed by a later update, so the work is
// spread over frames. The order matters: managers are reset before the battlefield is built, and
// the war's data are applied before the peer attaches. The finished flag is set last because the
// update leaves the state on it.
core::Routine WarManager::ProcessWarLoading() {
    isWarLoadingFinished = false;
    steps->ResetManagers();
    co_yield nullptr;

    steps->CreateBattlefield(warCameraCtrl);
    uiWarWnd = WarHooks::Screens().CreateWarScreen();
    CommandItemHooks::InstallScreen(uiWarWnd);
    co_yield nullptr;

    // An ordinary war passes true and the playerSideAI setting; a replay passes false twice, even
    // with playerSideAI on, or AI commands would be added to the recorded ones.
    steps->ApplyWarDatas(!replay, playerSideAI && !replay);
    if (replay) {
        replayPeer = std::make_unique<ReplayPeer>(*replay, *steps);
        replayPeer->Attach();
    }
    co_yield nullptr;

    if (uiWarWnd != nullptr) WarHooks::Screens().ShowWarScreen(uiWarWnd);
    if (replay) WarHooks::Screens().ShowReplayBar();
    isWarLoadingFinished = true;
}

// Runs once, as its last call leaves the state.
void WarManager::OnWarReady_Update() {
    steps->ReadyToStart();
    SetWarStartTime(GameTime());
    SetWarWaitToStart();
}

void WarManager::OnWarWaitToStart_Update() {
    if (GameTime() < warStartTime) return;
    WarHooks::Screens().CloseLoading();
    OnEvent(FSMEvent::WAR_START);
    if (WarScene* scene = steps->Scene()) scene->PlayGameStartAnim();
}

void WarManager::OnWarPlay_Start() {
    warStarted = true;
    auto& events = core::ClientEventManager::Instance();
    events.Register(core::ClientEvent::CE_FORM_ITEM_SELECTED,
                    core::ClientEventCallback(this, &WarManager::OnFormItemSelected));
    events.Register(core::ClientEvent::CE_FORM_ITEM_UNSELECTED,
                    core::ClientEventCallback(this, &WarManager::OnFormItemUnselected));
    // Tells OnDestroy that play was entered and not yet ended, and keeps OnWarPlay_End from
    // unregistering twice.
    eventsRegistered = true;
    steps->StartPlay(GameTime());
}

void WarManager::OnWarPlay_Update() {
    if (warPaused) return;
    ++playFrames;
    const float frameTime = FrameTime();
    // Speed comes from more war frames, not longer ones: at scale 4 a frame of 0.016 s is played
    // as four steps of 0.016 s. The loop stops at the result, so no step runs past the battle's
    // end.
    for (int32_t warFrame = 0; warFrame < warTimeScale; ++warFrame) {
        if (steps->PlayFrame(frameTime) == WarSteps::FrameResult::HAS_RESULT) {
            // A replay stays in WAR_PLAY at its end: SeekReplay works only there, and no result is
            // paid into the viewer's records.
            if (replay) {
                EndReplayPlayback();
                return;
            }
            OnEvent(FSMEvent::WAR_GOING_TO_END);
            return;
        }
    }
}

void WarManager::OnWarPlay_End() {
    // No selection outlives play: its panel and the field overlay go with it, by the usual road.
    PlayerItemManager::Instance().UnSelectCurPlayerForItem();
    steps->EndPlay();
    if (!eventsRegistered) return;
    auto& events = core::ClientEventManager::Instance();
    events.Unregister(core::ClientEvent::CE_FORM_ITEM_SELECTED,
                      core::ClientEventCallback(this, &WarManager::OnFormItemSelected));
    events.Unregister(core::ClientEvent::CE_FORM_ITEM_UNSELECTED,
                      core::ClientEventCallback(this, &WarManager::OnFormItemUnselected));
    eventsRegistered = false;
}

void WarManager::OnWarGoingToEnd_Start() {
    DestroyWarScreen();
    steps->BeginEnding();
    warEndTime = TickManager::Instance().WarTime();
    totalGoingToEndTime = 0.0f;
    // The recording is taken before the result is applied. Only fought battles come here, since a
    // replay's end never raises WAR_GOING_TO_END.
    KeepReplay();
    steps->ApplyWarResult(battleType, WarHooks::Records()->ResultRecord());
}

void WarManager::OnWarGoingToEnd_Update() {
    totalGoingToEndTime += FrameTime();
    // The frame that reaches the minimum duration goes to the result without another ending frame.
    if (totalGoingToEndTime >= MIN_WAR_GOING_TO_END_DURATION) {
        OnEvent(FSMEvent::WAR_SHOW_RESULT);
        return;
    }
    steps->EndingFrame();
}

void WarManager::OnWarResult_Start() {
    WarHooks::Screens().ShowWarResult();
}

void WarManager::OnWarEnd_Start() {
    DestroyWarScreen();
    if (replay) WarHooks::Screens().CloseReplayBar();
    // A battle quit during play is kept too: it can be watched up to where it was left.
    if (steps && steps->IsLoaded() && steps->CompletedTick() > 0) KeepReplay();
    replayPeer.reset();
    steps->Clear();
    CommandItemHooks::TutorialSteps().FinishTutorial(WarTutorialStep::WAR_TUTORIAL);
    if (IWarRecords* records = WarHooks::Records()) records->SaveUserRecord();
    const std::string_view next = pendingReplay ? SCENE_NAME : MAIN_MENU_SCENE_NAME;
    WarHooks::Screens().OpenLoading("", [next] { LoadScene(next); });
}

void WarManager::KeepReplay() {
    if (replay || replayKept) return;
    // Set before recording, so a war is recorded at most once however it ends.
    replayKept = true;
    IWarRecords* records = WarHooks::Records();
    ReplayOrigin origin{records != nullptr ? records->GameVersion() : std::string(), battleType,
                        campaignLevel};
    auto kept = std::make_shared<const WarReplay>(ReplayRecorder::Record(*steps, origin));
    // The replay in memory is kept whatever happens on disk; an empty lastReplayFile means the
    // archive did not take it.
    lastReplay = kept;
    lastReplayFile.clear();
    // Losing a replay to a full or read-only disk must not cost the player the battle's result.
    try {
        std::filesystem::path file;
        if (auto status = ReplayArchive::Keep(*kept, &file); status)
            lastReplayFile = file;
        else
            platform::Log(platform::LogCategory::Save, "Replay not kept: {}", status.Message());
    } catch (const std::exception& e) {
        platform::Log(platform::LogCategory::Save, "Replay not kept: {}", e.what());
    }
}

void WarManager::EndReplayPlayback() {
    // Checks and logs once per playback: if the replay is unpaused at its end, the next frame
    // reports the result again and only the pause is renewed.
    if (!replayAtEnd) {
        replayPeer->Finish();
        const auto& divergence = replayPeer->FirstDivergence();
        platform::Log(platform::LogCategory::Battle, "Replay {}",
                      divergence ? "diverges at " + divergence->Describe()
                                 : fmt::format("verified, {} ticks", steps->CompletedTick()));
    }
    replayAtEnd = true;
    warPaused = true;
}

// Seeks by playing again from the start, as a war cannot run backwards: going from tick 500 to 300
// builds a new war and plays 300 ticks in this one call. Targets are clamped, so -5 means 0.
// Outside a replay in play it does nothing.
void WarManager::SeekReplay(int32_t tick) {
    if (!replay || !IsPlaying()) return;
    tick = std::clamp(tick, 0, replay->TickCount());
    // The panel and the field overlay belong to a selection in the war about to be cleared, so
    // they are hidden first.
    if (uiWarWnd != nullptr) uiWarWnd->HideFormPanel();
    if (WarFieldObj != nullptr) WarFieldObj->SetActive(false);
    replayPeer.reset();
    steps->Clear();
    steps = std::make_unique<WarSteps>(WarHooks::SideAIs(), WarHooks::Presentation());
    replayPeer = std::make_unique<ReplayPeer>(*replay, *steps);
    // The view is copied before loading, which hands the camera to the new battlefield, and is
    // restored afterwards so that the picture stays where the viewer had it.
    const std::optional<IWarCameraCtrl::View> view =
        warCameraCtrl != nullptr ? std::optional(warCameraCtrl->CurrentView()) : std::nullopt;
    ReplayPlayback::LoadNow(*steps, *replay, *replayPeer, warCameraCtrl, GameTime());
    if (view) warCameraCtrl->ShowView(*view);
    ReplayPlayback::RunTo(*steps, tick);
    // Only the pause set at the replay's end is lifted; a pause made by the viewer during play
    // outlasts the seek.
    if (replayAtEnd) {
        replayAtEnd = false;
        warPaused = false;
    }
    // Seeking to the final tick can bring the result at once, and the playback is then closed here
    // without waiting for another frame.
    if (steps->HasResult()) EndReplayPlayback();
}

void WarManager::DestroyWarScreen() {
    if (uiWarWnd == nullptr) return;
    // The command items lose the screen before it is destroyed, and the member is cleared first
    // too, so a repeated call returns at the top.
    CommandItemHooks::InstallScreen(nullptr);
    IWarScreen* screen = uiWarWnd;
    uiWarWnd = nullptr;
    WarHooks::Screens().DestroyWarScreen(screen);
}

void WarManager::OnFormItemSelected(core::EventArg arg) {
    if (uiWarWnd != nullptr) uiWarWnd->ShowFormPanel(arg.As<PlayerItem_Formation>());
    if (WarFieldObj != nullptr) WarFieldObj->SetActive(true);
}

void WarManager::OnFormItemUnselected(core::EventArg) {
    if (uiWarWnd != nullptr) uiWarWnd->HideFormPanel();
    if (WarFieldObj != nullptr) WarFieldObj->SetActive(false);
}

void WarManager::QuitWar() {
    OnEvent(FSMEvent::WAR_END);
}

bool WarManager::IsPlaying() const {
    // The machine is tested first because State() has nothing to read before it is made.
    return fsmMachine && State() == FSMState::WAR_PLAY;
}

WarResultType WarManager::WarResult() const {
    // NONE stands both for no war and for a war still undecided.
    return steps && steps->Result() ? steps->Result()->warResultType : WarResultType::NONE;
}

PlayerWarResultType WarManager::PlayerWarResult() const {
    return steps && steps->Result() ? steps->Result()->playerWarResult : PlayerWarResultType::NONE;
}

bool WarManager::CheckIfHasWarResult() const {
    return steps && steps->HasResult();
}

WarScene* WarManager::CurWarScene() const {
    return steps ? steps->Scene() : nullptr;
}

WarJudge* WarManager::CurWarJudge() const {
    return steps ? steps->Judge() : nullptr;
}

PlayerManager* WarManager::PlayerMgr() const {
    return steps ? &steps->Players() : nullptr;
}

// Scale 8 is accepted in a replay but throws in a fought battle; a refused value leaves the
// current scale as it was.
void WarManager::SetWarTimeScale(int32_t scale) {
    const std::span<const int32_t> allowed =
        replay ? std::span<const int32_t>(REPLAY_TIME_SCALES) : std::span<const int32_t>(WAR_TIME_SCALES);
    for (int32_t each : allowed)
        if (scale == each) {
            warTimeScale = scale;
            return;
        }
    throw std::invalid_argument("WarManager: war time scale " + std::to_string(scale) +
                                (replay ? " is not 1, 2, 4 or 8" : " is not 1, 2 or 4"));
}

}  // namespace battle
