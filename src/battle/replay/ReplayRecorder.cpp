/*
 * Copies a finished or abandoned war into a WarReplay in one pass: origin and start values first,
 * then the sides, the ticks and the outcome. It reads the war's own state together with the
 * process-wide TickManager and FormationManager, so it has to run before WarSteps::Clear and
 * before another war is loaded.
 */
#include "battle/replay/ReplayRecorder.h"

#include <stdexcept>

#include "battle/FormationManager.h"
#include "battle/PlayerManager.h"
#include "battle/TickManager.h"
#include "battle/replay/ReplayTables.h"
#include "battle/war/WarSteps.h"

namespace battle {

WarReplay ReplayRecorder::Record(const WarSteps& war, const ReplayOrigin& origin) {
    if (!war.IsLoaded()) throw std::logic_error("ReplayRecorder: the war is not loaded");
    const int32_t ticks = war.CompletedTick();
    // The loop below indexes the digests by tick, so 612 completed ticks need exactly 612 digests.
    if (static_cast<int32_t>(war.TickDigests().size()) != ticks)
        throw std::logic_error("ReplayRecorder: the war kept no state digest for every tick");
    WarReplay replay;
    replay.gameVersion = origin.gameVersion;
    replay.tableHashes = ReplayTables::Current();
    replay.battleType = origin.battleType;
    replay.campaignLevel = origin.campaignLevel;
    replay.warTutorialFinished = war.WarTutorialFinished();
    replay.startIndex = war.StartIndex();
    replay.aiStreamState = war.AIStreamState();

    const PlayerManager& players = war.Players();
    for (int32_t index = 0; index < players.PlayerCount(); ++index) {
        const PlayerInfos& infos = *players.GetPlayerInfosByIndex(index);
        ReplaySide side{infos.PlayerId, infos.IsPlayer, infos.IsControlled, infos.Name, {}};
        for (const data::FormationWarData& entry : infos.FDataList) side.army.push_back(entry);
        replay.sides.push_back(std::move(side));
    }

    const TickManager& engine = TickManager::Instance();
    replay.ticks.reserve(static_cast<size_t>(ticks));
    // Ticks count from 1 and digests from 0: tick 1 takes digest 0, tick 612 digest 611.
    for (int32_t tick = 1; tick <= ticks; ++tick) {
        const auto list = engine.GetTickInfos(tick);
        // A tick without a check value is stored with 0 and one without a list as empty, so no
        // tick is skipped and the numbering holds.
        replay.AddTick(engine.GetTickValidateValue(tick).value_or(0),
                       war.TickDigests()[static_cast<size_t>(tick - 1)],
                       list ? *list : std::span<const Notification>());
    }
    // Without a result the replay keeps NONE, which ReplayPlayback::Verify takes as a battle quit
    // during play.
    if (const WarResult* result = war.Result()) replay.result = result->warResultType;
    const FormationManager& formations = FormationManager::Instance();
    replay.playerSurvivors = formations.PlayerActivedFormationCount();
    replay.opponentSurvivors = formations.OpponentActivedFormationCount();
    return replay;
}

}  // namespace battle
