#pragma once
// What troops and commanders must know of the war around them that other managers own: the
// local player's id and side, whether one of the player's formations is selected (units of other
// formations are drawn dimmed), and whether the tutorial battle is being fought (its enemy
// commanders start at half live). The war lifecycle installs an implementation when a battle
// loads and removes it (Install(nullptr)) before destroying it; the default answers for a plain
// battle: player 0 on the player's side, nothing selected, tutorial finished. Main thread only.
#include <cstdint>

namespace battle {

class IWarUnitContext {
public:
    virtual ~IWarUnitContext() = default;
    virtual int32_t LocalPlayerId() const = 0;
    // The local player's side is the player's side (the right-hand half of the field).
    virtual bool IsLocalPlayerOnPlayerSide() const = 0;
    virtual bool HasSelectedPlayerFormation() const = 0;
    virtual bool IsWarTutorialFinished() const = 0;
};

class WarUnitContext {
public:
    static const IWarUnitContext& Current();
    // Null puts the default answers back.
    static void Install(const IWarUnitContext* context);
};

}  // namespace battle
