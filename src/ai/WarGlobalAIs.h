#pragma once
// The war's two side-AI slots over the battle's managers, as the war's order of work fills,
// updates and releases them (the opponent's unless it is the tutorial battle; the player's only
// in a computer-against-computer battle). Owned by whoever runs the war; both side AIs are
// released with the battle's data. The managers it is given must outlive every side AI it
// makes. Main thread only.
#include <cstdint>
#include <memory>

#include "ai/GlobalAI.h"
#include "battle/war/IWarSideAIs.h"

namespace battle {
class FormationManager;
class PlayerItemManager;
class TickManager;
}  // namespace battle
namespace ai {

class WarGlobalAIs final : public battle::IWarSideAIs {
public:
    WarGlobalAIs(battle::PlayerItemManager& items, battle::FormationManager& formations,
                 const battle::TickManager& ticks);
    // The game's own managers.
    WarGlobalAIs();
    ~WarGlobalAIs();
    WarGlobalAIs(const WarGlobalAIs&) = delete;
    WarGlobalAIs& operator=(const WarGlobalAIs&) = delete;

    void CreateGlobalAI(bool isPlayer) override;
    bool HasGlobalAI(bool isPlayer) const override { return GetGlobalAI(isPlayer) != nullptr; }
    void UpdateGlobalAI(int32_t tick) override;
    void ReleaseGlobalAIs() override;
    // Null when that side has no AI.
    GlobalAI* GetGlobalAI(bool isPlayer) const;

    std::unique_ptr<GlobalAI> playerGlobalAI;
    std::unique_ptr<GlobalAI> opponentGlobalAI;

private:
    battle::PlayerItemManager* items;
    battle::FormationManager* formations;
    const battle::TickManager* ticks;
};

}  // namespace ai
