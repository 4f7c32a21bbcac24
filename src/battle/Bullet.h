#pragma once
// One attack in flight, melee blows included: it leaves the attacker's cell, travels a number
// of ticks set by the distance and its kind's speed, and on arrival settles against the enemies
// standing in the target cell (or around it) then. Owned and pooled by BulletsManager, which
// alone fires, updates and returns bullets; callers may read a bullet only inside the call it
// is handed to them in (BeAttacked), since the object is reused afterwards.
#include <cstdint>
#include <memory>

#include "battle/BulletData.h"
#include "core/FSMMachine_TM.h"
#include "core/grid/WarPos.h"
#include "platform/Math.h"

namespace battle {

class BulletsManager;

class Bullet {
public:
    using AttackType = data::BulletAttackType;

    // Starts in BULLET_FLYING; a pooled bullet is never updated, so that state means nothing
    // until ResetDatas.
    explicit Bullet(BulletsManager& owner);
    Bullet(const Bullet&) = delete;
    Bullet& operator=(const Bullet&) = delete;

    // Fires the bullet from the owner's current tick: flying again, values stored, travel time
    // d / HSpeed + 1 ticks for a scene distance d, and the travelling effect shown.
    void ResetDatas(const BulletData& bulletData, int32_t attack, int32_t damageRadius, int32_t hitRate,
                    int32_t criticalChance, core::WarPos sourcePos, platform::Vec3 sourceWorldPos,
                    core::WarPos targetPos, platform::Vec3 targetWorldPos, bool isPlayer);
    // Arrives (settles, then ends) once `tick` reaches the arrival tick.
    void Update_PerTick(int32_t tick);
    void End();

    bool IsEnd() const;
    const BulletData& Data() const { return data; }
    bool IsPlayer() const { return isPlayer; }
    int32_t Attack() const { return attack; }
    int32_t DamageRadius() const { return damageRadius; }
    int32_t HitRate() const { return hitRate; }
    int32_t CriticalChance() const { return criticalChance; }
    core::WarPos SourcePos() const { return sourcePos; }
    core::WarPos TargetPos() const { return targetPos; }
    platform::Vec3 SourceWorldPos() const { return sourceWorldPos; }
    platform::Vec3 TargetWorldPos() const { return targetWorldPos; }
    // The knock-back direction of the unit being hit: source to target, or for an area attack the
    // offset of the cell being settled from the target cell.
    core::WarPos BulletDir() const { return bulletDir; }
    int32_t CostTicksCount() const { return costTicksCount; }
    int32_t ExpectedHitTick() const { return expectedHitTick; }

private:
    void OnFlying_Update_PerTick(int32_t tick);
    void DoAttack();
    // Every unit of the other side in the cell, last entry first, so that a unit leaving the
    // cell during its BeAttacked does not disturb the walk.
    void AttackAllEnemiesInPos(core::WarPos pos);
    platform::Quat FlightRotation() const;

    BulletsManager& owner;
    BulletData data;
    bool isPlayer = false;
    int32_t attack = 0;
    int32_t damageRadius = 0;
    int32_t hitRate = 0;
    int32_t criticalChance = 0;
    core::WarPos sourcePos;
    core::WarPos targetPos;
    platform::Vec3 sourceWorldPos{0.0f};
    platform::Vec3 targetWorldPos{0.0f};
    core::WarPos bulletDir;
    int32_t costTicksCount = 0;
    int32_t expectedHitTick = 0;
    std::unique_ptr<core::FSMMachine_TM> fsmMachine;
};

}  // namespace battle
