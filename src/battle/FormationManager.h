#pragma once
// The battle role of the formation manager: owns every formation of the current war, keeps the
// per-side lists the AI, the judge and the planner read, and runs the formations' per-tick and
// per-frame updates. The formation tables themselves belong to data::FormationManager, to which
// every table lookup here is delegated. Reset when a battle loads, Clear when its data are
// cleared; formations (ended or not) are freed only by Clear or the next Reset, so nothing may
// hold one past those. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "battle/Formation.h"
#include "battle/PlayerInfos.h"
#include "core/MFList.h"
#include "core/grid/WarPos.h"
#include "data/FormationWarData.h"

namespace battle {

class FormationManager {
public:
    static FormationManager& Instance();

    // Fresh, empty lists for a new battle.
    void Reset();
    void ApplyWarDatas() {}
    // Deploys `formationWarData` with its origin at `startPos`, facing key `startOrientation`
    // (0 for the player, 2 for the opponent), commander and troops at its level. A commander
    // kind without formation data is a programming error.
    Formation* CreateFormation(const data::FormationWarData& formationWarData, core::WarPos startPos,
                               int32_t startOrientation, const PlayerInfos& playerInfos);
    // One side's formations, last to first, dropping those that ended; then one partial shuffle
    // of the whole list (two battle draws when it holds two or more).
    void UpdateAllFormations_PerTick(int32_t tick, bool camp);
    void UpdateAllFormations_PerFrame();

    // The live side lists; they change as formations end.
    core::MFList<Formation*>& GetFriendFormationList(bool myCamp);
    core::MFList<Formation*>& GetEnemyFormationList(bool myCamp);
    int32_t PlayerActivedFormationCount() const;
    int32_t OpponentActivedFormationCount() const;

    // Dismisses every formation, last to first, and empties the battle list; the side lists keep
    // their entries.
    void DismissAllFormations();
    // DismissAllFormations, then releases the lists and frees the formations.
    void Clear();

    core::MFList<Formation*> formationsList;
    std::map<bool, core::MFList<Formation*>> campRefsFormationsDict;

private:
    FormationManager() = default;
    core::MFList<Formation*>& SideList(bool camp);
    const core::MFList<Formation*>& SideList(bool camp) const;

    // Every formation of the battle, in creation order, for ownership only.
    std::vector<std::unique_ptr<Formation>> formationStorage;
};

}  // namespace battle
