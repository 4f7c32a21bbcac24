#pragma once
// The war lifecycle's two side-AI slots. The opponent's is filled while a battle loads unless it
// is the tutorial battle; the player's only when a computer-against-computer battle asks for it.
// Owned by the war lifecycle; both side AIs are released with the battle's data. The managers it
// is given must outlive every side AI it makes. Main thread only.
#include <cstdint>
#include <memory>

#include "ai/GlobalAI.h"

namespace battle {
class FormationManager;
class PlayerItemManager;
class TickManager;
}  // namespace battle
namespace progress {
class UserInfos;
}

namespace ai {

class WarGlobalAIs {
public:
    WarGlobalAIs(battle::PlayerItemManager& items, battle::FormationManager& formations,
                 const battle::TickManager& ticks);
    // The game's own managers.
    WarGlobalAIs();
    ~WarGlobalAIs();
    WarGlobalAIs(const WarGlobalAIs&) = delete;
    WarGlobalAIs& operator=(const WarGlobalAIs&) = delete;

    // While a battle loads: the opponent's side AI once the war tutorial is finished.
    void PrepareAI(const progress::UserInfos& user);
    // A fresh side AI in the slot of `isPlayer`; one already there is released first.
    GlobalAI& CreateGlobalAI(bool isPlayer);
    // Inside every tick, after the commands and before the formations: player side first.
    void UpdateGlobalAI(int32_t tick);
    // Null when that side has no AI.
    GlobalAI* GetGlobalAI(bool isPlayer) const;
    // When the battle's data are cleared.
    void ReleaseGlobalAIs();

    std::unique_ptr<GlobalAI> playerGlobalAI;
    std::unique_ptr<GlobalAI> opponentGlobalAI;

private:
    battle::PlayerItemManager* items;
    battle::FormationManager* formations;
    const battle::TickManager* ticks;
};

}  // namespace ai
