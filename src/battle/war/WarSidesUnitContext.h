#pragma once
// The war around the units, answered from this war's sides, its command items and the user's
// tutorial steps (or, for a replay, the tutorial state it was recorded in): the WarUnitContext the
// war's order of work installs while a battle is loaded. Holds references only; the sides and
// the item manager must outlive it. Main thread only.
#include <optional>

#include "battle/WarUnitContext.h"

namespace battle {

class PlayerItemManager;
class PlayerManager;

class WarSidesUnitContext final : public IWarUnitContext {
public:
    WarSidesUnitContext(const PlayerManager& players, const PlayerItemManager& items,
                        std::optional<bool> warTutorialFinished = std::nullopt)
        : players(players), items(items), warTutorialFinished(warTutorialFinished) {}

    int32_t LocalPlayerId() const override;
    bool IsLocalPlayerOnPlayerSide() const override;
    bool HasSelectedPlayerFormation() const override;
    bool IsWarTutorialFinished() const override;

private:
    const PlayerManager& players;
    const PlayerItemManager& items;
    std::optional<bool> warTutorialFinished;
};

}  // namespace battle
