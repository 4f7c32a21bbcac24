#pragma once
// One cell of the battlefield: which units of each side stand in it, in order of arrival except
// as changed by swap-with-last removals. Owned by WarScene; the lists hold non-owning pointers.
#include <cstdint>

#include "battle/IAttackableItem.h"
#include "core/MFList.h"

namespace battle {

struct ScenePosInfo {
    int32_t Row = 0;
    int32_t Col = 0;
    core::MFList<IAttackableItem*> PlayerAttackableItems;
    core::MFList<IAttackableItem*> OpponentAttackableItems;

    ScenePosInfo() = default;
    ScenePosInfo(int32_t row, int32_t col) : Row(row), Col(col) {}

    core::MFList<IAttackableItem*>& ItemsOfSide(bool isPlayer) {
        return isPlayer ? PlayerAttackableItems : OpponentAttackableItems;
    }
    const core::MFList<IAttackableItem*>& ItemsOfSide(bool isPlayer) const {
        return isPlayer ? PlayerAttackableItems : OpponentAttackableItems;
    }
};

}  // namespace battle
