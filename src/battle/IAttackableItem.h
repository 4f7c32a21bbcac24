#pragma once
// What the grid, bullets and target searches see of a unit on the battlefield: troops and
// commanders implement it. The battlefield holds raw pointers to these in its cell lists; a unit
// stays alive (owned by its formation) until the battle's data are cleared, even after IsEnd.
#include "core/grid/WarPos.h"

namespace battle {

class Bullet;
class Formation;

class IAttackableItem {
public:
    virtual ~IAttackableItem() = default;

    // The unit has left the battle (dead or fled).
    virtual bool IsEnd() const = 0;
    // It belongs to the player's side (the right-hand half of the field).
    virtual bool IsPlayer() const = 0;
    // The cell it occupies on the grid.
    virtual core::WarPos CurWarPos() const = 0;
    // It is not moving.
    virtual bool IsStanding() const = 0;
    // Its formation; never null for a unit on the grid.
    virtual Formation* BindingForm() const = 0;
    // A bullet that arrived in this unit's cell settles against it. The unit may die and leave
    // its cell list from inside this call.
    virtual void BeAttacked(Bullet& bullet) = 0;
    // True for a formation's commander, false for a troop: picking by position prefers the
    // commander's cell.
    virtual bool IsWarBase() const = 0;
};

}  // namespace battle
