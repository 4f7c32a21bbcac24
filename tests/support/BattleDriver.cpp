/*
 * Runs a whole battle for a test through battle::WarSteps. Load seeds the engine, builds both
 * sides and starts play; Frame or Tick then moves the war on until it has a result, and every
 * finished tick comes back through OnTickCompleted. Run chains all of this, plus the ending,
 * Snapshot and Clear. The battle state lives in process-wide managers, so a snapshot has to be
 * taken before Clear.
 */
#include "support/BattleDriver.h"

#include <stdexcept>
#include <string>

#include "ai/BattleTables.h"
#include "ai/WarGlobalAIs.h"
#include "battle/BulletsManager.h"
#include "battle/FormationManager.h"
#include "battle/PlayerItemManager.h"
#include "battle/PlayerItem_Formation.h"
#include "battle/PlayerManager.h"
#include "battle/SubFormation.h"
#include "battle/TickManager.h"
#include "battle/Troop.h"
#include "battle/WarBase.h"
#include "battle/WarJudge.h"
#include "battle/WarScene.h"
#include "battle/WarStateDigest.h"
#include "battle/war/WarSteps.h"
#include "core/MyCoroutineManager.h"
#include "core/MyRandom.h"
#include "data/FormationManager.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"
#include "platform/EngineRandom.h"
#include "presentation/PresentationClock.h"
#include "presentation/WarPresentation.h"

namespace testsupport {

namespace {

// Seconds of ending that PlayEnding covers by adding up frame times: a 0.5 second frame gives
// exactly 5 ending frames.
constexpr float WAR_GOING_TO_END_DURATION = 2.5f;
// Far beyond the 1050-tick limit at the slowest frame pacing a test uses.
constexpr int32_t MAX_FRAMES = 200000;

}  // namespace

void BattleDriver::LoadTables() {
    ai::BattleTables::Load();
}

std::vector<data::FormationWarData> BattleDriver::Army(int32_t count, int32_t level, int32_t firstKind,
                                                       int32_t firstShape) {
    const auto& kinds = data::WarBaseManager::Instance().CommanderTypeList();
    // An empty table would also make the modulo below divide by zero.
    if (kinds.size == 0) throw std::logic_error("BattleDriver::Army: the commander table is not loaded");
    std::vector<data::FormationWarData> army;
    // Kinds and shapes wrap round separately: with firstShape 6, slots 0 to 3 get shapes 6, 7, 0
    // and 1.
    for (int32_t slot = 0; slot < count; ++slot)
        army.emplace_back(kinds[(firstKind + slot) % kinds.size], slot, level, (firstShape + slot) % 8);
    return army;
}

BattleDriver::BattleDriver(BattleSetup setupIn) : setup(std::move(setupIn)) {
    // Written as a negated comparison so that NaN is refused too. A zero frame time would keep the
    // loop in PlayEnding from ever finishing.
    if (!(setup.frameTime > 0.0f))
        throw std::invalid_argument("BattleDriver: the frame time must be positive");
}

BattleDriver::~BattleDriver() {
    Clear();
}

battle::WarScene* BattleDriver::Scene() const {
    return war ? war->Scene() : nullptr;
}

// Can be called again after Clear: it makes a new war and sets the counters and digests back. The
// order below matters, as each step builds on what the one before it set up.
void BattleDriver::Load() {
    if (war && war->IsLoaded()) throw std::logic_error("BattleDriver::Load: the battle is already loaded");
    // Seeded before the war is made, so that engine draws during the setup repeat for the same
    // seed.
    platform::EngineRandom::SeedAll(setup.engineSeed);
    // Made first because the war is constructed with a reference to it.
    sideAIs = std::make_unique<ai::WarGlobalAIs>();
    war = std::make_unique<battle::WarSteps>(*sideAIs, presentation::WarPresentation::Instance());
    // The callback holds this driver's address, which stays valid because the driver can't be
    // copied or moved.
    war->onTickDone = [this](int32_t tick) { OnTickCompleted(tick); };
    war->SetRecording(setup.recordReplay);

    // Matching: the start position and the two sides with their colours.
    war->StartAt(setup.startIndex);
    battle::PlayerManager& players = war->Players();
    battle::PlayerInfos* me = players.CreateNewPlayer(battle::PlayerManager::MyId, true, true);
    me->Name = "PLAYER";
    battle::PlayerInfos* them = players.CreateNewPlayer(1, false, false);
    them->Name = "OPPONENT";
    war->SetupSideColors();
    for (const auto& entry : setup.playerArmy) me->FDataList.Add(entry);
    for (const auto& entry : setup.opponentArmy) them->FDataList.Add(entry);

    // Loading, with the routine manager afresh.
    core::MyCoroutineManager::Reset();
    gameTime = 0.0f;
    frames = 0;
    completedTick = 0;
    digests.clear();
    ending = false;
    war->ResetManagers();
    const float frameTime = setup.frameTime;
    // The lambda holds its own copy of the frame time, so it doesn't depend on the driver's
    // lifetime. Clear removes it.
    presentation::PresentationClock::Instance().SetDeltaTimeSource([frameTime] { return frameTime; });
    war->CreateBattlefield(setup.camera);
    // The opponent's flag goes first here, unlike the player-first order used elsewhere.
    war->ApplyWarDatas(setup.opponentSideAI, setup.playerSideAI);

    // Ready, wait to start (reached at once), play starts.
    war->ReadyToStart();
    war->StartPlay(gameTime);
    if (war->Scene()) war->Scene()->PlayGameStartAnim();
}

bool BattleDriver::HasResult() const {
    return war && war->HasResult();
}

// The tick number is stored first, so a test's callback already sees it in CompletedTick. Attack
// orders go out before the digest, so the digest of tick 1 is taken after them.
void BattleDriver::OnTickCompleted(int32_t tick) {
    completedTick = tick;
    if (tick == 1 && setup.attackOrder) OrderAttacks();
    if (setup.recordDigests) digests.push_back(StateDigest());
    if (onTickDone) onTickDone(tick);
}

// Slots are counted within a side, in item list order. With 3 player formations against 2, the
// player slots ask attackOrder(0, 2), (1, 2) and (2, 2), and the opponent's ask (0, 3) and (1, 3).
void BattleDriver::OrderAttacks() const {
    std::vector<battle::PlayerItem_Formation*> sides[2];
    for (battle::PlayerItem_Formation* item : battle::PlayerItemManager::Instance().PlayerItemList())
        sides[item->IsPlayer() ? 0 : 1].push_back(item);
    for (int side = 0; side < 2; ++side) {
        const auto& enemies = sides[1 - side];
        for (size_t slot = 0; slot < sides[side].size(); ++slot) {
            const int32_t target =
                setup.attackOrder(static_cast<int32_t>(slot), static_cast<int32_t>(enemies.size()));
            // The checked at() throws for a target outside the enemy list. A negative target
            // becomes a huge index in the cast and throws as well.
            sides[side][slot]->ATK(enemies.at(static_cast<size_t>(target)));
        }
    }
}

// The frame that brings the result is counted in frames, but it returns before onFrameDone is
// called.
bool BattleDriver::Frame() {
    if (!war || !war->IsLoaded() || ending) return false;
    ++frames;
    gameTime += setup.frameTime;
    if (war->PlayFrame(setup.frameTime) == battle::WarSteps::FrameResult::HAS_RESULT) {
        ending = true;
        return false;
    }
    if (onFrameDone) onFrameDone();
    return true;
}

bool BattleDriver::Tick() {
    if (!war || !war->IsLoaded() || ending) return false;
    if (war->PlayTickWithoutFrames(setup.frameTime)) {
        // Stays set until Clear or the next Load, so further calls return false without touching
        // the war.
        ending = true;
        return false;
    }
    return true;
}

void BattleDriver::PlayEnding() {
    war->EndPlay();
    war->BeginEnding();
    // The result is paid in even when the ending itself isn't played.
    if (setup.resultRecord != nullptr) war->ApplyWarResult(setup.battleType, *setup.resultRecord);
    if (!setup.playEnding) return;
    for (float spent = 0.0f; spent < WAR_GOING_TO_END_DURATION; spent += setup.frameTime) war->EndingFrame();
}

BattleOutcome BattleDriver::Snapshot() const {
    BattleOutcome outcome;
    const auto& ticks = battle::TickManager::Instance();
    // A tick without a check value is stored as -1 to keep the later ones at index tick - 1: if
    // tick 2 of 3 has none, the list is first value, -1, third value.
    for (int32_t tick = 1; tick <= completedTick; ++tick) {
        const auto value = ticks.GetTickValidateValue(tick);
        outcome.checkValues.push_back(value ? *value : -1);
    }
    outcome.digests = digests;
    if (war && war->Result()) {
        outcome.warResultType = war->Result()->warResultType;
        outcome.playerWarResult = war->Result()->playerWarResult;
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
            // At 5 ticks a second this is twice the default time limit. A throw here leaves the
            // battle loaded, and the destructor then clears it.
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
    // Taken while the managers and the war still hold the battle.
    BattleOutcome outcome = Snapshot();
    Clear();
    return outcome;
}

// Does nothing when no battle is loaded, so the destructor may call it again after Run. The war
// object, digests and counters remain readable until the next Load.
void BattleDriver::Clear() {
    if (!war || !war->IsLoaded()) return;
    war->Clear();
    presentation::PresentationClock::Instance().SetDeltaTimeSource({});
    ending = false;
}

uint64_t BattleDriver::StateDigest() {
    return battle::WarStateDigest::Take();
}

}  // namespace testsupport
