#pragma once
// A slice of a formation's troops with its own slot tables: troop i stands in slot i. Owns the
// troops it deployed for the whole battle (a reform may deal them to another sub-formation of
// the same formation, which then only points at them). For long-range troops it keeps the list
// of enemy units within reach that they pick their focus from; that list may hold dead or
// departed units and duplicates, which the review and the pick tolerate. Updated by its
// formation inside ticks. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/Formation.h"
#include "battle/IAttackableItem.h"
#include "core/MFList.h"
#include "core/grid/WarPos.h"
#include "core/grid/WarRect.h"
#include "data/FormationData.h"

namespace battle {

class Formation::SubFormation {
public:
    // Enemy troops' worth of sub-formations looked at per search, and entries per review.
    static constexpr int32_t MAX_CHECK_CANDIDATE_COUNT_PER_TIME = 50;

    // Deploys one troop per slot of the formation's current shape around `startPos`.
    SubFormation(Formation& formation, const data::SubFormationData& data, int32_t troopLevelIndex,
                 core::WarPos startPos);
    ~SubFormation();
    SubFormation(const SubFormation&) = delete;
    SubFormation& operator=(const SubFormation&) = delete;

    // The cell of slot `fPosIndex` around the formation's step target.
    core::WarPos GetTroopMoveTargetPos(int32_t fPosIndex) const;
    // Offers the troop at `curPos` a candidate nearer than `curFocusDist` (or as near, when it
    // has no focus) in place of `curFocusAttackableItem`; at most 8 looks.
    void TryToGetBestATKTargetForUnit(IAttackableItem*& curFocusAttackableItem, core::WarPos curPos,
                                      int32_t curFocusDist);
    void OnTroopDead(int32_t fPosIndex);
    void UpdateTroopsOnTick(int32_t tick);
    void SearchTargetEnemyCandidates();
    void ReviewTargetEnemyCandidates();

    int32_t FullStrength() const { return Data->FullStrength; }
    // Points curFPosList at the formation's current shape and facing.
    void RefreshFPosList();
    // Takes `troops` as its new troop array (troop j in slot j) and recomputes its rectangles.
    void AssignTroops(Troop* const* troops, int32_t count);

    Formation* BossFormation;
    const data::SubFormationData* Data;
    const core::MFList<core::WarPos>* curFPosList = nullptr;
    // Length FullStrength at deployment, the dealt share after a reform; null for a dead troop.
    std::vector<Troop*> troopArray;
    int32_t CurStrength = 0;
    core::WarRect RealStrengthRect;
    core::WarRect ActiveFPosLocalRect;
    core::MFList<IAttackableItem*> targetEnemyCandidates;
    Formation* checkingEnemyFormation = nullptr;
    int32_t checkingEnemySubIndex = 0;
    int32_t expectedATKRange = 0;
    int32_t expectedMaxCandidatesCount = 0;
    int32_t checkingEnemyCandidiateIndex = 0;

private:
    bool IsWithinReach(const core::WarRect& rect) const;
    bool IsWithinReach(core::WarPos pos) const;

    std::vector<std::unique_ptr<Troop>> ownedTroops;
};

}  // namespace battle
