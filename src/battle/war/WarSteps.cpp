/*
 * Takes one battle through the shared managers: reset, battlefield, war data, play, ending,
 * clearing. The loading steps build on each other, since the data step uses the judge and unit
 * view made by the reset and the scene made by the battlefield step. In play, a tick's work runs
 * as a routine, and both the frame-driven and the headless path report its end through
 * TickCompleted. The loaded and playing flags keep the clearing and the end of input from running
 * twice.
 */
#include "battle/war/WarSteps.h"

#include <stdexcept>
#include <string>

#include "battle/BulletsManager.h"
#include "battle/FormationManager.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerManager.h"
#include "battle/TickManager.h"
#include "battle/WarJudge.h"
#include "battle/WarScene.h"
#include "battle/WarStateDigest.h"
#include "battle/WarUnitContext.h"
#include "battle/hooks/IWarPresentation.h"
#include "battle/input/InputController.h"
#include "battle/input/WarInputController.h"
#include "battle/war/IWarSideAIs.h"
#include "battle/war/WarSidesUnitContext.h"
#include "battle/war/WarTickParticipants.h"
#include "core/MyCoroutineManager.h"
#include "core/MyRandom.h"
#include "platform/EngineRandom.h"

namespace battle {

namespace {

// A tick's step 1 runs at the second routine advance after its start and step 5 at the sixth;
// beyond this many advances the tick routine is broken.
constexpr int32_t MAX_ADVANCES_PER_TICK = 16;

}  // namespace

WarSteps::WarSteps(IWarSideAIs& sideAIs, IWarPresentation& presentation)
    : sideAIs(sideAIs), presentation(presentation), players(std::make_unique<PlayerManager>()) {}

WarSteps::~WarSteps() {
    Clear();
}

void WarSteps::SetupSideColors() {
    for (int32_t index = 0; index < players->PlayerCount(); ++index) {
        PlayerInfos* infos = players->GetPlayerInfosByIndex(index);
        presentation.SetupSideColors(*infos, infos->IsPlayer ? 0 : 1);
    }
}

// Sets where matching's draws begin. ResetManagers reads the index again, so draws made in between
// move the stored start past this value.
void WarSteps::StartAt(int32_t index) {
    startIndex = index;
    core::MyRandom::ResetIndex(index);
}

// The loaded flag is raised before any manager is touched, so Clear also undoes a reset that threw
// halfway. A second call before Clear throws.
void WarSteps::ResetManagers() {
    if (loaded) throw std::logic_error("WarSteps::ResetManagers: the war is already loaded");
    loaded = true;
    // The battle starts where the sequence stands now: matching may have drawn from it (a
    // generated opponent's army is shuffled), and a replay, matched without that, starts here.
    startIndex = core::MyRandom::Index();
    completedTick = 0;
    tickDigests.clear();
    tickDigests.reserve(TickManager::RESERVED_TICKS);
    warResult = std::make_unique<WarResult>();
    warJudge = std::make_unique<WarJudge>(WarJudge::DEFAULT_WAR_LIMIT_SECS, FormationManager::Instance(),
                                          *players, *warResult);
    WarInputController::Instance().Reset();
    TickManager::Instance().Reset();
    PlayerItemManager::Instance().Reset();
    FormationManager::Instance().Reset();
    BulletsManager::Instance().Reset();
    presentation.Reset();
    // The tutorial override is copied into the context here, so a later ReplayWarTutorial call
    // does not change what this war's units see.
    unitContext =
        std::make_unique<WarSidesUnitContext>(*players, PlayerItemManager::Instance(), warTutorialOverride);
    WarUnitContext::Install(unitContext.get());
    warTutorialFinished = unitContext->IsWarTutorialFinished();
}

void WarSteps::CreateBattlefield(IWarCameraCtrl* camera) {
    scene = std::make_unique<WarScene>();
    scene->SetActive();
    scene->RegisterInputHandlers(InputController::Instance());
    scene->InitScenePosInfos();
    scene->SetFormItemDirectory(&PlayerItemManager::Instance());
    scene->ResetWarCamera(camera);
}

void WarSteps::ApplyWarDatas(bool opponentSideAI, bool playerSideAI) {
    auto& ticks = TickManager::Instance();
    auto& items = PlayerItemManager::Instance();
    auto& formations = FormationManager::Instance();
    WarTickParticipants::Managers managers;
    managers.bullets = &BulletsManager::Instance();
    managers.items = &items;
    managers.sideAIs = &sideAIs;
    managers.formations = &formations;
    managers.judge = warJudge.get();
    participants = std::make_unique<WarTickParticipants>(managers);

    ticks.ApplyWarDatas(*participants);
    formations.ApplyWarDatas();
    BulletsManager::Instance().ApplyWarDatas(ticks, scene.get());
    items.ApplyWarDatas(*players, formations, scene.get(), &WarInputController::Instance(), ticks);
    presentation.ApplyWarDatas(unitContext->IsLocalPlayerOnPlayerSide());
    // Read before either side AI is made, so draws during their creation come after the stored
    // state.
    aiStreamState = platform::EngineRandom::Decisions().State();
    // The tutorial battle's opponent stands still and lets the player learn.
    if (opponentSideAI && unitContext->IsWarTutorialFinished()) sideAIs.CreateGlobalAI(false);
    // Unlike the opponent's AI, this one ignores the tutorial state.
    if (playerSideAI) sideAIs.CreateGlobalAI(true);
}

void WarSteps::ReadyToStart() {
    TickManager::Instance().SetInitLockedTick(0);
}

void WarSteps::StartPlay(float gameTime) {
    TickManager::Instance().OnWarUpdate_Start(gameTime);
    WarInputController::Instance().OnWarUpdate_Start();
    playing = true;
}

// Adds one digest per completed tick, which keeps tick t at index t-1 only while recording stays
// on from the first tick. The digest is stored before the callback, so the callback already finds
// it in TickDigests.
void WarSteps::TickCompleted(int32_t tick) {
    completedTick = tick;
    if (recording) tickDigests.push_back(WarStateDigest::Fold(WarStateDigest::TakeFormations()));
    if (onTickDone) onTickDone(tick);
}

// Routines advance first, then the result is tested, and only then is new frame time accounted. A
// result set by this frame's tick step therefore stops the frame before another tick can start.
WarSteps::FrameResult WarSteps::PlayFrame(float deltaTime) {
    auto& ticks = TickManager::Instance();
    const bool wasProcessing = ticks.IsCurTickProcessing();
    core::MyCoroutineManager::Update(deltaTime);
    // A tick's end shows as the processing flag falling during the advance: if tick 7 was running
    // before it and is not after it, tick 7 is reported once.
    if (wasProcessing && !ticks.IsCurTickProcessing()) TickCompleted(ticks.CurTick());

    if (HasResult()) return FrameResult::HAS_RESULT;
    if (!ticks.UpdateTimeInfos_PerFrame(deltaTime)) return FrameResult::WAITED;
    ticks.OnWarUpdate_Update();
    FormationManager::Instance().UpdateAllFormations_PerFrame();
    presentation.Update_PerFrame();
    return FrameResult::MOVED;
}

// Starts the tick after the current one, so with CurTick at 7 it asks for 8, then advances the
// routines until it ends. Step 5 comes at the sixth advance, well inside the limit of 16; a tick
// still running after that throws instead of looping forever.
bool WarSteps::PlayTickWithoutFrames(float deltaTime) {
    auto& ticks = TickManager::Instance();
    ticks.TryToProcessTick_OnWarUpdating(ticks.CurTick() + 1);
    for (int32_t advance = 0; advance < MAX_ADVANCES_PER_TICK && ticks.IsCurTickProcessing(); ++advance)
        core::MyCoroutineManager::Update(deltaTime);
    if (ticks.IsCurTickProcessing())
        throw std::logic_error("WarSteps: tick " + std::to_string(ticks.CurTick()) + " never finished");
    TickCompleted(ticks.CurTick());
    return HasResult();
}

// The flag lets both the lifecycle and Clear call this, while the input controller is told only
// once per StartPlay.
void WarSteps::EndPlay() {
    if (!playing) return;
    playing = false;
    WarInputController::Instance().OnWarUpdate_End();
}

void WarSteps::BeginEnding() {
    if (scene) {
        scene->PlayGameOverAnim();
        scene->ShakeCamera();
    }
    TickManager::Instance().SetWarEndTick();
}

// The items come from the item manager, which Clear clears, so the result has to be paid before
// the war is cleared. HasResult also covers the time before loading, when warResult is null.
void WarSteps::ApplyWarResult(int32_t battleType, IWarResultRecord& record) const {
    if (!HasResult()) return;
    const auto resultItems = PlayerItemManager::Instance().GetWarResultItems();
    warResult->ApplyWarResult(battleType, resultItems, record);
}

void WarSteps::EndingFrame() {
    presentation.Update_PerFrame();
}

// Does nothing unless loaded, so the destructor can follow an explicit call. The sides and
// warResult are left alone and stay readable afterwards.
void WarSteps::Clear() {
    if (!loaded) return;
    EndPlay();
    warJudge.reset();
    // Routines go before the managers they work on, so no half-run tick can resume over cleared
    // state.
    core::MyCoroutineManager::ReleaseAllCoroutine();
    PlayerItemManager::Instance().Clear();
    FormationManager::Instance().Clear();
    BulletsManager::Instance().Clear();
    TickManager::Instance().Clear();
    sideAIs.ReleaseGlobalAIs();
    WarInputController::Instance().Clear();
    presentation.Clear();
    if (scene) {
        scene->ClearScenePosInfos();
        scene->UnregisterInputHandlers();
        scene->Unactive();
        scene.reset();
    }
    // Uninstalled before unitContext is destroyed below, or the units' global view would point at
    // freed memory. The participants likewise outlive the clearing of the tick engine they were
    // handed to.
    WarUnitContext::Install(nullptr);
    participants.reset();
    unitContext.reset();
    loaded = false;
}

}  // namespace battle
