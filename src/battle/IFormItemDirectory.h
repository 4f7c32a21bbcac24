#pragma once
// The command items as the battlefield sees them when it turns a tap or a cell into a
// formation: the item of a formation, the selection, and which side the local player is on.
// Implemented over the command item manager and the player manager; the battlefield keeps a
// non-owning pointer for the battle.
namespace battle {

class Formation;
class PlayerItem_Formation;

class IFormItemDirectory {
public:
    virtual ~IFormItemDirectory() = default;

    // The first command item whose formation is `formation`, or null.
    virtual PlayerItem_Formation* GetPlayerItem(Formation* formation) const = 0;
    // Selects the item for the local player (nothing if it already is the selection).
    virtual void OnSelectedPlayerFormationItem(PlayerItem_Formation* playerForItem) = 0;
    // The local player's record is on the player's side.
    virtual bool IsMyInfosPlayer() const = 0;
};

}  // namespace battle
