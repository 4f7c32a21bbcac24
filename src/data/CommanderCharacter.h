#pragma once
// Nine personality traits of a commander, each 0..255, stored as nine bytes. A plain value;
// RandomResetAll draws from the battle sequence, so call it only where a battle rule says so.
#include <cstdint>

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"

namespace data {

class CommanderCharacter {
public:
    uint8_t DefensePreference = 0;
    uint8_t Impulsiveness = 0;
    uint8_t Bravery = 0;
    uint8_t Greed = 0;
    uint8_t Discipline = 0;
    uint8_t Determination = 0;
    uint8_t Charm = 0;
    uint8_t Adventure = 0;
    uint8_t LongRangePref = 0;

    CommanderCharacter() = default;
    explicit CommanderCharacter(core::BinaryReader& reader);

    void Serialize(core::BinaryWriter& writer) const;
    // Takes the traits of `other`; `other` is left as it is.
    void CopyTo(const CommanderCharacter& other);
    // Nine draws MyRandom::Range(0, 255), one per trait in field order.
    void RandomResetAll();

    friend bool operator==(const CommanderCharacter&, const CommanderCharacter&) = default;
};

}  // namespace data
