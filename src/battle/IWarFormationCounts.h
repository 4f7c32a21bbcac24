#pragma once
// How many formations each side still has on the field, as the judge reads it once per tick.
// Implemented over the battle's formation manager by the war lifecycle; the judge keeps a
// non-owning reference for the war.
#include <cstdint>

namespace battle {

class IWarFormationCounts {
public:
    virtual ~IWarFormationCounts() = default;
    virtual int32_t PlayerActivedFormationCount() const = 0;
    virtual int32_t OpponentActivedFormationCount() const = 0;
};

}  // namespace battle
