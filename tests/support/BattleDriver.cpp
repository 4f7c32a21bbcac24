#include "support/BattleDriver.h"

#include <stdexcept>
#include <string>

#include "ai/FormationAIDataManager.h"
#include "ai/WarGlobalAIs.h"
#include "battle/BulletsManager.h"
#include "battle/FormationManager.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerManager.h"
#include "battle/SubFormation.h"
#include "battle/TickManager.h"
#include "battle/TickParticipants.h"
#include "battle/Troop.h"
#include "battle/WarBase.h"
#include "battle/WarJudge.h"
#include "battle/WarResult.h"
#include "battle/WarScene.h"
#include "battle/WarUnitContext.h"
#include "battle/hooks/CommandItemHooks.h"
#include "battle/input/InputController.h"
#include "battle/input/WarInputController.h"
#include "core/MyCoroutineManager.h"
#include "core/MyRandom.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "platform/EngineRandom.h"
#include "presentation/ColorManager.h"
#include "presentation/PresentationClock.h"
#include "presentation/UnitTexAnimManager.h"
#include "presentation/WarParticleManager.h"

namespace testsupport {

namespace {

constexpr float WAR_GOING_TO_END_DURATION = 2.5f;
// Far beyond the 1050-tick limit at the slowest frame pacing a test uses.
constexpr int32_t MAX_FRAMES = 200000;

bool WarTutorialFinished() {
    return battle::CommandItemHooks::TutorialSteps().IsTutorialFinished(
        battle::WarTutorialStep::WAR_TUTORIAL);
}

void Mix(uint64_t& hash, int64_t value) {
    hash ^= static_cast<uint64_t>(value);
    hash *= 1099511628211ull;
}

void MixUnit(uint64_t& hash, const battle::WarUnit& unit) {
    Mix(hash, unit.CurPos.Row);
    Mix(hash, unit.CurPos.Col);
    Mix(hash, unit.stepPos.Row);
    Mix(hash, unit.stepPos.Col);
    Mix(hash, unit.dynamicAttr.Live);
    Mix(hash, unit.nextAttackTick);
    Mix(hash, (unit.isDead ? 1 : 0) | (unit.isMoving ? 2 : 0) | (unit.isBeingKnocked ? 4 : 0));
}

}  // namespace

// What the tick engine drives, forwarded to the war's managers in the documented step order.
class BattleDriver::Participants final : public battle::TickParticipants {
public:
    Participants(ai::WarGlobalAIs& ais, battle::WarJudge& judge) : ais(ais), judge(judge) {}
    void UpdateBulletsFSM_PerTick(int32_t tick, bool isFull) override {
        battle::BulletsManager::Instance().UpdateBulletsFSM_PerTick(tick, isFull);
    }
    void TakeItemNotificationsByTick(battle::NotificationList& into) override {
        battle::PlayerItemManager::Instance().TakeItemNotificationsByTick(into);
    }
    void ProcessItems(const battle::NotificationList* items) override {
        battle::PlayerItemManager::Instance().ProcessItems(items);
    }
    void UpdatePlayerItems_OnTick(int32_t tick) override {
        battle::PlayerItemManager::Instance().UpdatePlayerItems_OnTick(tick);
    }
    void UpdateGlobalAI(int32_t tick) override { ais.UpdateGlobalAI(tick); }
    void UpdateAllFormations_PerTick(int32_t tick, bool camp) override {
        battle::FormationManager::Instance().UpdateAllFormations_PerTick(tick, camp);
    }
    void UpdateWarProgress(int32_t tick) override { judge.UpdateWarProgress(tick); }
    // No battle screen exists here.
    void UpdateWarInfos() override {}
    void JudgeWar(int32_t tick) override { judge.JudgeWar(tick); }
    float GetFps() const override { return 30.0f; }

private:
    ai::WarGlobalAIs& ais;
    battle::WarJudge& judge;
};

class BattleDriver::UnitContext final : public battle::IWarUnitContext {
public:
    explicit UnitContext(const battle::PlayerManager& players) : players(players) {}
    int32_t LocalPlayerId() const override {
        return players.MyInfos() ? players.MyInfos()->PlayerId : battle::PlayerManager::MyId;
    }
    bool IsLocalPlayerOnPlayerSide() const override {
        return players.MyInfos() == nullptr || players.MyInfos()->IsPlayer;
    }
    bool HasSelectedPlayerFormation() const override {
        return battle::PlayerItemManager::Instance().CurSelectedPlayerForItem() != nullptr;
    }
    bool IsWarTutorialFinished() const override { return WarTutorialFinished(); }

private:
    const battle::PlayerManager& players;
};

void BattleDriver::LoadTables() {
    data::TroopsManager::Instance().LoadDatas();
    data::WarBaseManager::Instance().LoadDatas();
    data::FormationManager::Instance().LoadDatas();
    battle::BulletsManager::Instance().LoadDatas();
    ai::FormationAIDataManager::Instance().LoadData();
    core::MyRandom::LoadSeeds();
}

std::vector<data::FormationWarData> BattleDriver::Army(int32_t count, int32_t level, int32_t firstKind,
                                                       int32_t firstShape) {
    const auto& kinds = data::WarBaseManager::Instance().CommanderTypeList();
    if (kinds.size == 0) throw std::logic_error("BattleDriver::Army: the commander table is not loaded");
    std::vector<data::FormationWarData> army;
    for (int32_t slot = 0; slot < count; ++slot)
        army.emplace_back(kinds[(firstKind + slot) % kinds.size], slot, level, (firstShape + slot) % 8);
    return army;
}

BattleDriver::BattleDriver(BattleSetup setupIn) : setup(std::move(setupIn)) {
    if (!(setup.frameTime > 0.0f))
        throw std::invalid_argument("BattleDriver: the frame time must be positive");
}

BattleDriver::~BattleDriver() {
    if (loaded) Clear();
}

void BattleDriver::Load() {
    if (loaded) throw std::logic_error("BattleDriver::Load: the battle is already loaded");
    platform::EngineRandom::SeedAll(setup.engineSeed);

    // Matching: the start position and the two sides with their colours.
    core::MyRandom::ResetIndex(setup.startIndex);
    players = std::make_unique<battle::PlayerManager>();
    battle::PlayerInfos* me = players->CreateNewPlayer(battle::PlayerManager::MyId, true, true);
    me->Name = "PLAYER";
    battle::PlayerInfos* them = players->CreateNewPlayer(1, false, false);
    them->Name = "OPPONENT";
    presentation::ColorManager::Instance().SetupColorForPlayerInfos(*me, 0);
    presentation::ColorManager::Instance().SetupColorForPlayerInfos(*them, 1);
    for (const auto& entry : setup.playerArmy) me->FDataList.Add(entry);
    for (const auto& entry : setup.opponentArmy) them->FDataList.Add(entry);

    // Loading: the routine manager starts afresh.
    core::MyCoroutineManager::Reset();
    gameTime = 0.0f;
    frames = 0;
    completedTick = 0;
    digests.clear();
    ending = false;

    // Step 0: the judge, then the managers reset in the war's order.
    warResult = std::make_unique<battle::WarResult>();
    warJudge = std::make_unique<battle::WarJudge>(battle::WarJudge::DEFAULT_WAR_LIMIT_SECS,
                                                  battle::FormationManager::Instance(), *players, *warResult);
    auto& inputCtrl = battle::WarInputController::Instance();
    auto& ticks = battle::TickManager::Instance();
    auto& items = battle::PlayerItemManager::Instance();
    auto& formations = battle::FormationManager::Instance();
    auto& bullets = battle::BulletsManager::Instance();
    auto& anims = presentation::UnitTexAnimManager::Instance();
    auto& particles = presentation::WarParticleManager::Instance();
    inputCtrl.Reset();
    ticks.Reset();
    items.Reset();
    formations.Reset();
    bullets.Reset();
    anims.Reset();
    particles.Reset();
    unitContext = std::make_unique<UnitContext>(*players);
    battle::WarUnitContext::Install(unitContext.get());
    const float frameTime = setup.frameTime;
    presentation::PresentationClock::Instance().SetDeltaTimeSource([frameTime] { return frameTime; });

    // Step 1: the battlefield, its input handlers, the camera.
    scene = std::make_unique<battle::WarScene>();
    scene->SetActive();
    scene->RegisterInputHandlers(battle::InputController::Instance());
    scene->InitScenePosInfos();
    scene->SetFormItemDirectory(&items);
    scene->ResetWarCamera(setup.camera);

    // Step 2: the war's data, then the side AIs.
    sideAIs = std::make_unique<ai::WarGlobalAIs>(items, formations, ticks);
    participants = std::make_unique<Participants>(*sideAIs, *warJudge);
    ticks.ApplyWarDatas(*participants);
    formations.ApplyWarDatas();
    bullets.ApplyWarDatas(ticks, scene.get());
    items.ApplyWarDatas(*players, formations, scene.get(), &inputCtrl, ticks);
    particles.ApplyWarDatas(me->IsPlayer);
    if (setup.opponentSideAI && WarTutorialFinished()) sideAIs->CreateGlobalAI(false);
    if (setup.playerSideAI) sideAIs->CreateGlobalAI(true);

    // Ready, wait to start (reached at once), play starts.
    ticks.SetInitLockedTick(0);
    scene->PlayGameStartAnim();
    ticks.OnWarUpdate_Start(gameTime);
    inputCtrl.OnWarUpdate_Start();
    loaded = true;
}

bool BattleDriver::HasResult() const {
    return warResult && warResult->CheckIfHasWarResult();
}

void BattleDriver::OnTickCompleted(int32_t tick) {
    completedTick = tick;
    if (setup.recordDigests) digests.push_back(StateDigest());
    if (onTickDone) onTickDone(tick);
}

bool BattleDriver::Frame() {
    if (!loaded || ending) return false;
    auto& ticks = battle::TickManager::Instance();
    ++frames;
    gameTime += setup.frameTime;

    const bool wasProcessing = ticks.IsCurTickProcessing();
    core::MyCoroutineManager::Update(setup.frameTime);
    if (wasProcessing && !ticks.IsCurTickProcessing()) OnTickCompleted(ticks.CurTick());

    if (HasResult()) {
        ending = true;
        return false;
    }
    if (ticks.UpdateTimeInfos_PerFrame(setup.frameTime)) {
        ticks.OnWarUpdate_Update();
        battle::FormationManager::Instance().UpdateAllFormations_PerFrame();
        presentation::UnitTexAnimManager::Instance().Update_PerFrame();
        presentation::WarParticleManager::Instance().UpdateParticles_PerFrame();
    }
    if (onFrameDone) onFrameDone();
    return true;
}

bool BattleDriver::Tick() {
    if (!loaded || ending) return false;
    auto& ticks = battle::TickManager::Instance();
    ticks.TryToProcessTick_OnWarUpdating(ticks.CurTick() + 1);
    // Step 1 at the second advance, step 5 at the sixth; a few spare for safety.
    for (int advance = 0; advance < 16 && ticks.IsCurTickProcessing(); ++advance)
        core::MyCoroutineManager::Update(setup.frameTime);
    if (ticks.IsCurTickProcessing())
        throw std::logic_error("BattleDriver::Tick: tick " + std::to_string(ticks.CurTick()) +
                               " never finished");
    OnTickCompleted(ticks.CurTick());
    if (HasResult()) {
        ending = true;
        return false;
    }
    return true;
}

void BattleDriver::PlayEnding() {
    auto& ticks = battle::TickManager::Instance();
    battle::WarInputController::Instance().OnWarUpdate_End();
    scene->PlayGameOverAnim();
    scene->ShakeCamera();
    ticks.SetWarEndTick();
    if (setup.resultRecord != nullptr) {
        const auto resultItems = battle::PlayerItemManager::Instance().GetWarResultItems();
        warResult->ApplyWarResult(setup.battleType, resultItems, *setup.resultRecord);
    }
    if (!setup.playEnding) return;
    for (float spent = 0.0f; spent < WAR_GOING_TO_END_DURATION; spent += setup.frameTime) {
        presentation::UnitTexAnimManager::Instance().Update_PerFrame();
        presentation::WarParticleManager::Instance().UpdateParticles_PerFrame();
    }
}

BattleOutcome BattleDriver::Snapshot() const {
    BattleOutcome outcome;
    const auto& ticks = battle::TickManager::Instance();
    for (int32_t tick = 1; tick <= completedTick; ++tick) {
        const auto value = ticks.GetTickValidateValue(tick);
        outcome.checkValues.push_back(value ? *value : -1);
    }
    outcome.digests = digests;
    if (warResult) {
        outcome.warResultType = warResult->warResultType;
        outcome.playerWarResult = warResult->playerWarResult;
    }
    outcome.endTick = completedTick;
    const auto& formations = battle::FormationManager::Instance();
    outcome.playerSurvivors = formations.PlayerActivedFormationCount();
    outcome.opponentSurvivors = formations.OpponentActivedFormationCount();
    return outcome;
}

BattleOutcome BattleDriver::Run() {
    Load();
    if (setup.headless) {
        while (Tick()) {
            if (completedTick > 2 * battle::WarJudge::DEFAULT_WAR_LIMIT_SECS * 5)
                throw std::logic_error(
                    "BattleDriver::Run: the battle passed its time limit without a result");
        }
    } else {
        while (Frame()) {
            if (frames > MAX_FRAMES)
                throw std::logic_error("BattleDriver::Run: no result after " + std::to_string(MAX_FRAMES) +
                                       " frames");
        }
    }
    PlayEnding();
    BattleOutcome outcome = Snapshot();
    Clear();
    return outcome;
}

void BattleDriver::Clear() {
    if (!loaded) return;
    if (!ending) battle::WarInputController::Instance().OnWarUpdate_End();
    warJudge.reset();
    core::MyCoroutineManager::ReleaseAllCoroutine();
    battle::PlayerItemManager::Instance().Clear();
    battle::FormationManager::Instance().Clear();
    battle::BulletsManager::Instance().Clear();
    battle::TickManager::Instance().Clear();
    sideAIs->ReleaseGlobalAIs();
    battle::WarInputController::Instance().Clear();
    presentation::WarParticleManager::Instance().Clear();
    presentation::UnitTexAnimManager::Instance().Clear();
    if (scene) {
        scene->ClearScenePosInfos();
        scene->UnregisterInputHandlers();
        scene->Unactive();
        scene.reset();
    }
    battle::WarUnitContext::Install(nullptr);
    presentation::PresentationClock::Instance().SetDeltaTimeSource({});
    participants.reset();
    sideAIs.reset();
    unitContext.reset();
    warResult.reset();
    loaded = false;
    ending = false;
}

uint64_t BattleDriver::StateDigest() {
    uint64_t hash = 1469598103934665603ull;
    for (const battle::Formation* formation : battle::FormationManager::Instance().formationsList) {
        Mix(hash, formation->IsEnd() ? 1 : 0);
        if (formation->WB() != nullptr) MixUnit(hash, *formation->WB());
        for (const auto* sub : formation->subFormations)
            for (const battle::Troop* troop : sub->troopArray) {
                Mix(hash, troop != nullptr ? 1 : 0);
                if (troop != nullptr) MixUnit(hash, *troop);
            }
    }
    Mix(hash, core::MyRandom::Index());
    return hash;
}

}  // namespace testsupport
