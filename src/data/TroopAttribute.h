#pragma once
// The fighting attributes of one troop or commander at one level: a plain value copied freely by
// records, formations and units. Sums and differences wrap around in 32 bits like the rest of the
// battle arithmetic. The last four fields are single bytes on disk; Serialize refuses values
// outside 0..255 rather than wrapping them.
#include <cstdint>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"
#include "data/SourceRecord.h"

namespace data {

struct TroopAttribute {
    int32_t Live = 0;
    int32_t Attack = 0;
    int32_t Defense = 0;
    int32_t HitRate = 0;
    int32_t CriticalChance = 0;
    int32_t DodgeRate = 0;
    int32_t TicksPerGrid = 0;
    int32_t AttackInterval = 0;
    int32_t AttackRange = 0;
    int32_t BulletRange = 0;

    void ResetAll() { *this = TroopAttribute{}; }

    friend TroopAttribute operator+(const TroopAttribute& a, const TroopAttribute& b);
    friend TroopAttribute operator-(const TroopAttribute& a, const TroopAttribute& b);
    friend bool operator==(const TroopAttribute&, const TroopAttribute&) = default;

    // The 28-byte block: six int32 then four unsigned bytes.
    void LoadDatas(core::BinaryReader& reader);
    void Serialize(core::BinaryWriter& writer) const;
    // Level-0 values from the authored keys ("hitpoints", "attack", ...). The four byte fields
    // must lie in 0..255 so that the record can be written.
    void LoadDatas(const SourceRecord& options);
};

}  // namespace data
