#pragma once
// What a window opened by a click action is given before it is shown: the commander it is
// about, the army slot it fills, or the click control's text parameter. A window whose template
// a click action opens implements the matching interface; one that does not is a programming
// error reported by the action.
#include <cstdint>
#include <string_view>

#include "data/TroopType.h"

namespace screens {

class ICommanderWindow {
public:
    virtual ~ICommanderWindow() = default;
    virtual void SetCommander(data::TroopType cmdType) = 0;
};

class ISlotWindow {
public:
    virtual ~ISlotWindow() = default;
    virtual void SetSlotIndex(int32_t slotIndex) = 0;
};

class IParasWindow {
public:
    virtual ~IParasWindow() = default;
    virtual void SetParas(std::string_view paras) = 0;
};

}  // namespace screens
