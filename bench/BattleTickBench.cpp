// A whole battle of nine formations a side, built from the built tables ($GAME_RESOURCES),
// simulated headless through the tick engine without frames: deployment, then ticks until one
// side is gone or the 1050-tick limit. Budget: well under a second per battle.
#include <benchmark/benchmark.h>

#include <vector>

#include "battle/BulletsManager.h"
#include "battle/FormationManager.h"
#include "battle/PlayerInfos.h"
#include "battle/TickManager.h"
#include "battle/WarScene.h"
#include "battle/war/WarTickParticipants.h"
#include "core/MyCoroutineManager.h"
#include "core/MyRandom.h"
#include "data/FormationManager.h"
#include "data/FormationWarData.h"
#include "data/TroopsManager.h"
#include "data/WarBaseManager.h"

namespace {

// Returns the number of ticks simulated.
int32_t RunBattle(battle::WarScene& scene, battle::WarTickParticipants& participants,
                  battle::PlayerInfos& player, battle::PlayerInfos& opponent) {
    auto& ticks = battle::TickManager::Instance();
    auto& formations = battle::FormationManager::Instance();
    auto& bullets = battle::BulletsManager::Instance();
    // These managers are singletons that outlive a battle, so every run resets them and applies
    // the war data again before creating a formation.
    ticks.Reset();
    ticks.ApplyWarDatas(participants);
    formations.Reset();
    bullets.Reset();
    bullets.ApplyWarDatas(ticks, &scene);
    // Each battle starts from the same random index, not from wherever the previous iteration
    // stopped.
    core::MyRandom::ResetIndex(500);

    const auto& kinds = data::WarBaseManager::Instance().CommanderTypeList();
    std::vector<battle::Formation*> sides[2];
    for (int32_t slot = 0; slot < 9; ++slot) {
        // The two sides get different mixes: slot 6 passes 6 and 6 for mine, but (8 - 6) % 9 = 2
        // and (6 + 4) % 8 = 2 for theirs, with a kind three places further on. Kind indices wrap
        // at kinds.size, so the list must not be empty.
        data::FormationWarData mine(kinds[slot % kinds.size], slot, slot % 9, slot % 8);
        data::FormationWarData theirs(kinds[(slot + 3) % kinds.size], slot, (8 - slot) % 9, (slot + 4) % 8);
        sides[0].push_back(formations.CreateFormation(
            mine, battle::WarScene::GetDefaultFormationOriginPos(true, slot, 0), 0, player));
        sides[1].push_back(formations.CreateFormation(
            theirs, battle::WarScene::GetDefaultFormationOriginPos(false, slot, 0), 2, opponent));
    }
    // Orders are given only after both sides are filled, because each formation attacks the one in
    // the same slot opposite, which has to exist first.
    for (int side = 0; side < 2; ++side)
        for (size_t i = 0; i < sides[side].size(); ++i) sides[side][i]->ATK(sides[1 - side][i]);

    int32_t tick = 1;
    for (; tick <= 1050; ++tick) {
        // A tick's work runs inside coroutines, so the loop below pumps them until the tick is no
        // longer processing; the counts after it are read between ticks, not halfway through one.
        ticks.TryToProcessTick_OnWarUpdating(tick);
        while (ticks.IsCurTickProcessing()) core::MyCoroutineManager::Update(0.2f);
        if (formations.PlayerActivedFormationCount() == 0 || formations.OpponentActivedFormationCount() == 0)
            break;
    }
    formations.Clear();
    bullets.Clear();
    ticks.Clear();
    core::MyCoroutineManager::Reset();
    return tick;
}

void BM_NineAgainstNineBattle(benchmark::State& state) {
    // The tables are loaded once, ahead of the timed loop, so reading them stays out of the
    // battle's time.
    data::TroopsManager::Instance().LoadDatas();
    data::WarBaseManager::Instance().LoadDatas();
    data::FormationManager::Instance().LoadDatas();
    battle::BulletsManager::Instance().LoadDatas();
    core::MyRandom::LoadSeeds();
    battle::WarScene scene;
    scene.InitScenePosInfos();
    scene.SetActive();
    battle::WarTickParticipants participants{battle::WarTickParticipants::BulletsAndFormations()};
    battle::PlayerInfos player;
    player.PlayerId = 0;
    player.IsPlayer = true;
    player.IsControlled = true;
    battle::PlayerInfos opponent;
    opponent.PlayerId = 1;

    int32_t ticks = 0;
    // The value is overwritten by each iteration, so the counter shows the last battle's result,
    // not a sum.
    for (auto _ : state) ticks = RunBattle(scene, participants, player, opponent);
    state.counters["ticks"] = ticks;
    // Two sides of nine slots; this is a plain constant and has to follow the slot loop in
    // RunBattle.
    state.counters["formations"] = 18;
    scene.Clear();
    scene.Unactive();
}
BENCHMARK(BM_NineAgainstNineBattle)->Unit(benchmark::kMillisecond);

}  // namespace
