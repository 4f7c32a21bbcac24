#pragma once
// The war's two side-AI slots as the war's order of work drives them: filled while the battle
// loads, updated inside every tick after the commands, released with the battle's data.
// Implemented by the AI layer; the battle never sees a side AI itself. Main thread only.
#include <cstdint>

namespace battle {

class IWarSideAIs {
public:
    virtual ~IWarSideAIs() = default;
    // A fresh side AI in the slot of `isPlayer`; one already there is released first.
    virtual void CreateGlobalAI(bool isPlayer) = 0;
    virtual bool HasGlobalAI(bool isPlayer) const = 0;
    // Player side first, each only if it exists.
    virtual void UpdateGlobalAI(int32_t tick) = 0;
    virtual void ReleaseGlobalAIs() = 0;
};

}  // namespace battle
