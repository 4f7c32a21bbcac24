#pragma once
// The computer side of a battle: gives each of its side's formations a group AI, advances the
// groups once per battle tick, drops those that ended, and scores the enemy formations when a
// group asks for a target. Holds the side's temperament, drawn when it is made. Made per battle
// by the war lifecycle's side-AI slots (either side may have one) once the formations are loaded,
// and released with the battle's data; the war's managers it is given must outlive it. It makes
// its groups and scratch lists when it is made, so that a running battle costs it no allocation. Every random
// draw is on the engine's decision stream, none on the battle sequence. Main thread only, inside ticks.
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/GroupAI.h"
#include "core/MFList.h"
#include "data/TroopType.h"

namespace battle {
class Formation;
class FormationManager;
class PlayerItemManager;
class TickManager;
}  // namespace battle

namespace ai {

class GlobalAI {
public:
    // `items` answers which command item a formation has; `ticks` gives the current tick.
    explicit GlobalAI(bool isPlayer, battle::PlayerItemManager& items, battle::FormationManager& formations,
                      const battle::TickManager& ticks);
    // The game's own managers.
    explicit GlobalAI(bool isPlayer);
    ~GlobalAI();
    GlobalAI(const GlobalAI&) = delete;
    GlobalAI& operator=(const GlobalAI&) = delete;

    // Once per battle tick: a group for one more formation when due, then every group, last first.
    void Update(int32_t tick);
    // The enemy formation a group should go for, or null when no enemy is alive and the current
    // target is gone. A live current target is kept unless another scores strictly higher.
    battle::Formation* UpdateTarget(battle::Formation* mainFormation, battle::Formation* curTarget);
    float CalTargetMark(const battle::Formation& mainFormation, const battle::Formation& target,
                        float distARFactor, const core::MFList<data::TroopType>& favouriteTargetList,
                        float surroundFactor) const;
    // How much a formation of that speed values closeness: 1 for melee; slow shooters more.
    static float CalDistARFactor(bool isLR, int32_t ticksPerGrid);
    // End of battle: the groups go; nothing may use the side AI afterwards.
    void Release();

    bool IsPlayer() const { return isPlayer; }
    int32_t SafeDist() const { return safeDist; }
    battle::PlayerItemManager& Items() const { return *items; }
    battle::FormationManager& Formations() const { return *formations; }
    const battle::TickManager& Ticks() const { return *ticks; }

    bool isPlayer;
    // The live groups, in creation order.
    core::MFList<GroupAI*> Groups;
    int32_t safeDist = 1;
    float safeDistFactor = 0.0f;
    bool favouriteAdv = false;
    float favouriteFactor = 0.0f;
    int32_t nextUpdateGroupsTick = 0;

private:
    void UpdateGroups(int32_t tick);

    battle::PlayerItemManager* items;
    battle::FormationManager* formations;
    const battle::TickManager* ticks;
    // A group not in Groups whose run has ended (or never began), to begin on a formation; a
    // fresh one only when every group made is busy.
    GroupAI& IdleGroup();

    // Every group of this side AI, idle ones included: one per friendly formation made with the
    // side AI, more only if formations outnumber them. None is freed before Release, so no
    // pointer to one dangles.
    std::vector<std::unique_ptr<GroupAI>> groupStorage;
    // Scratch copies of the formation lists, with the lists' capacity from the start.
    core::MFList<battle::Formation*> candidates;
    core::MFList<battle::Formation*> enemies;
};

}  // namespace ai
