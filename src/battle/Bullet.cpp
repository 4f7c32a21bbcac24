/*
 * Carries one attack from firing to settlement as a two-state machine, flying and ended.
 * ResetDatas puts a pooled bullet back in flight and fixes its arrival tick; the per-tick update
 * then waits for that tick, settles the attack once and ends the bullet. Targets are looked up on
 * arrival, not on firing, so a unit that has left the cell is missed and one that has stepped in
 * is hit. The owner supplies the current tick, the effects and the battle scene.
 */
#include "battle/Bullet.h"

#include <algorithm>

#include "battle/BulletsManager.h"
#include "battle/IAttackableItem.h"
#include "battle/TickManager.h"
#include "battle/WarScene.h"
#include "battle/WarUtils.h"

namespace battle {

using core::WarPos;
namespace {

using core::FSMEvent;
using core::FSMState;

// Shared by every bullet: the transitions and the empty frame handlers. Only the per-tick table
// binds to the bullet itself.
std::shared_ptr<const core::StateEventDict> BulletEvents() {
    // Built on first use and constant from then on, so all bullets can hold the same table. A
    // reset is accepted in both states, which lets a bullet be fired again whether or not it has
    // ended.
    static const auto events = std::make_shared<const core::StateEventDict>(core::StateEventDict{
        {FSMState::BULLET_FLYING,
         {{FSMEvent::BULLET_RESET, FSMState::BULLET_FLYING}, {FSMEvent::BULLET_END, FSMState::BULLET_END}}},
        {FSMState::BULLET_END, {{FSMEvent::BULLET_RESET, FSMState::BULLET_FLYING}}},
    });
    return events;
}

std::shared_ptr<const core::StateFuncDict> EmptyHandlers() {
    static const auto handlers = std::make_shared<const core::StateFuncDict>(core::StateFuncDict{
        {FSMState::BULLET_FLYING, core::StateFunc()},
        {FSMState::BULLET_END, core::StateFunc()},
    });
    return handlers;
}

}  // namespace

Bullet::Bullet(BulletsManager& owner) : owner(owner) {
    // This table captures the bullet's address, so it cannot be shared and the bullet must stay
    // where it was built; the deleted copy operations keep it there.
    auto perTick = std::make_shared<core::StateFuncDict_TM>();
    (*perTick)[FSMState::BULLET_FLYING] = [this](int32_t tick) { OnFlying_Update_PerTick(tick); };
    (*perTick)[FSMState::BULLET_END] = core::StateFunc_TM();
    fsmMachine =
        std::make_unique<core::FSMMachine_TM>(BulletEvents(), EmptyHandlers(), EmptyHandlers(),
                                              std::move(perTick), EmptyHandlers(), FSMState::BULLET_FLYING);
}

bool Bullet::IsEnd() const {
    return fsmMachine->State() == FSMState::BULLET_END;
}

void Bullet::End() {
    fsmMachine->OnEvent(FSMEvent::BULLET_END);
}

void Bullet::Update_PerTick(int32_t tick) {
    fsmMachine->Update_PerTick(tick);
}

void Bullet::ResetDatas(const BulletData& bulletData, int32_t attack_, int32_t damageRadius_,
                        int32_t hitRate_, int32_t criticalChance_, WarPos sourcePos_,
                        platform::Vec3 sourceWorldPos_, WarPos targetPos_, platform::Vec3 targetWorldPos_,
                        bool isPlayer_) {
    // Leaves BULLET_END first; without this a reused bullet would never reach its flying handler.
    fsmMachine->OnEvent(FSMEvent::BULLET_RESET);
    data = bulletData;
    attack = attack_;
    damageRadius = damageRadius_;
    hitRate = hitRate_;
    criticalChance = criticalChance_;
    sourcePos = sourcePos_;
    sourceWorldPos = sourceWorldPos_;
    targetPos = targetPos_;
    targetWorldPos = targetWorldPos_;
    isPlayer = isPlayer_;
    // Needs both positions stored above. An area attack overwrites it cell by cell on arrival.
    bulletDir = targetPos - sourcePos;

    const int32_t distance = WarScene::CalSceneDistance(sourcePos, targetPos);
    // The record loader refuses a speed of 0; a hand-made record with one must not divide by it.
    costTicksCount = distance / std::max(data.HSpeed, 1) + 1;
    expectedHitTick = owner.CurTick() + costTicksCount;

    // Shown last because it uses the travel time and, through FlightRotation, the stored world
    // positions. Its duration is the travel ticks times the tick interval, so it lands with the
    // hit.
    if (data.FlyEffect != data::WarParticleType::NONE)
        owner.Effects().ShowFlyEffect(data.FlyEffect, sourceWorldPos, targetWorldPos,
                                      static_cast<float>(costTicksCount) * TickManager::DEFAULT_TICK_INTERVAL,
                                      data.FlyEffectScaleX, data.FlyEffectScaleY, FlightRotation());
}

// Only x and y count, so a difference in depth does not tilt the effect. The flying and the hit
// effect share this angle.
platform::Quat Bullet::FlightRotation() const {
    return WarUtils::GetQuaternionByDir(
        platform::Vec2(targetWorldPos.x - sourceWorldPos.x, targetWorldPos.y - sourceWorldPos.y));
}

void Bullet::OnFlying_Update_PerTick(int32_t tick) {
    // Compares with "less than" rather than equality, so a bullet first updated after its arrival
    // tick still settles.
    if (tick < expectedHitTick) return;
    DoAttack();
    // Ends only after settling, so the units hit still see a bullet in flight, and the attack
    // cannot settle twice.
    fsmMachine->OnEvent(FSMEvent::BULLET_END);
}

void Bullet::DoAttack() {
    if (data.HitEffect != data::WarParticleType::NONE) {
        // The full width of the area in cells, turned into world units: radius 0 covers 1 cell,
        // radius 2 covers 5.
        const float scale = static_cast<float>(2 * damageRadius + 1) * WarScene::WORLD_INTERVAL;
        owner.Effects().ShowHitEffect(
            data.HitEffect, platform::Vec3(targetWorldPos.x, targetWorldPos.y, WarUtils::BULLET_BOOM_POS_Z),
            data.HitEffectLive, scale, FlightRotation());
    }

    WarScene* scene = owner.CurWarScene();
    // The hit effect above is shown even without a scene; only the settlement needs one.
    // AttackAllEnemiesInPos relies on this check and makes none itself.
    if (scene == nullptr || !scene->HasScenePosInfos()) return;

    switch (data.AType) {
        case AttackType::NORMAL_SINGLE:
            if (scene->CheckIfScenePosIsValid(targetPos)) {
                core::MFList<IAttackableItem*>& enemies =
                    scene->GetAttackableEnemyItemListInPos(targetPos, isPlayer);
                // Only the first unit listed in the cell is hit; an empty cell means the shot hits
                // nobody.
                if (enemies.size > 0) enemies[0]->BeAttacked(*this);
            }
            break;
        case AttackType::SINGLE_GRID:
            if (scene->CheckIfScenePosIsValid(targetPos)) AttackAllEnemiesInPos(targetPos);
            break;
        case AttackType::RANGE_GRIDS: {
            const int32_t r = damageRadius;
            // Clamping to the scene's bounds replaces the validity check of the other cases. With
            // radius 1 at row 5 the rows are 4 to 6, or 5 to 6 when the scene begins at row 5.
            const int32_t minRow = std::max(targetPos.Row - r, scene->minSceneRow);
            const int32_t maxRow = std::min(targetPos.Row + r, scene->maxSceneRow);
            const int32_t minCol = std::max(targetPos.Col - r, scene->minSceneCol);
            const int32_t maxCol = std::min(targetPos.Col + r, scene->maxSceneCol);
            for (int32_t col = minCol; col <= maxCol; ++col)
                for (int32_t row = minRow; row <= maxRow; ++row) {
                    const WarPos cell(row, col);
                    // Set before the cell is settled, because BeAttacked reads it from the bullet.
                    // For target (5, 5), the cell (4, 6) gives (-1, 1), pointing away from the
                    // centre.
                    bulletDir = cell - targetPos;
                    AttackAllEnemiesInPos(cell);
                }
            break;
        }
        default:
            break;
    }
}

void Bullet::AttackAllEnemiesInPos(WarPos pos) {
    // A reference to the scene's own list, not a copy, so it can shrink during the loop.
    core::MFList<IAttackableItem*>& enemies =
        owner.CurWarScene()->GetAttackableEnemyItemListInPos(pos, isPlayer);
    for (int32_t i = enemies.size - 1; i >= 0; --i) {
        // Guards a BeAttacked that takes more than the attacked unit out of this cell.
        if (i >= enemies.size) continue;
        enemies[i]->BeAttacked(*this);
    }
}

}  // namespace battle
