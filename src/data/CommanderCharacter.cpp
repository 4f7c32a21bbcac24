/*
 * Moves the nine traits between memory and their byte record and can roll them anew. The record
 * has no tags to match fields by, so the constructor and Serialize must list the traits in the
 * same order.
 */
#include "data/CommanderCharacter.h"

#include "core/MyRandom.h"

namespace data {

// A byte spans the full range of a trait, so no value is refused here.
CommanderCharacter::CommanderCharacter(core::BinaryReader& reader) {
    DefensePreference = reader.ReadByte("DefensePreference");
    Impulsiveness = reader.ReadByte("Impulsiveness");
    Bravery = reader.ReadByte("Bravery");
    Greed = reader.ReadByte("Greed");
    Discipline = reader.ReadByte("Discipline");
    Determination = reader.ReadByte("Determination");
    Charm = reader.ReadByte("Charm");
    Adventure = reader.ReadByte("Adventure");
    LongRangePref = reader.ReadByte("LongRangePref");
}

void CommanderCharacter::Serialize(core::BinaryWriter& writer) const {
    writer.WriteByte(DefensePreference, "DefensePreference");
    writer.WriteByte(Impulsiveness, "Impulsiveness");
    writer.WriteByte(Bravery, "Bravery");
    writer.WriteByte(Greed, "Greed");
    writer.WriteByte(Discipline, "Discipline");
    writer.WriteByte(Determination, "Determination");
    writer.WriteByte(Charm, "Charm");
    writer.WriteByte(Adventure, "Adventure");
    writer.WriteByte(LongRangePref, "LongRangePref");
}

// Assigns the whole object, so a trait added to the class is copied without a change here, unlike
// in the functions that list the fields.
void CommanderCharacter::CopyTo(const CommanderCharacter& other) {
    *this = other;
}

// Adding, dropping or moving a draw changes which number each later trait gets. The casts lose
// nothing, since 0..255 fits uint8_t.
void CommanderCharacter::RandomResetAll() {
    // Separate statements keep the draw order fixed to the field order.
    DefensePreference = static_cast<uint8_t>(core::MyRandom::Range(0, 255));
    Impulsiveness = static_cast<uint8_t>(core::MyRandom::Range(0, 255));
    Bravery = static_cast<uint8_t>(core::MyRandom::Range(0, 255));
    Greed = static_cast<uint8_t>(core::MyRandom::Range(0, 255));
    Discipline = static_cast<uint8_t>(core::MyRandom::Range(0, 255));
    Determination = static_cast<uint8_t>(core::MyRandom::Range(0, 255));
    Charm = static_cast<uint8_t>(core::MyRandom::Range(0, 255));
    Adventure = static_cast<uint8_t>(core::MyRandom::Range(0, 255));
    LongRangePref = static_cast<uint8_t>(core::MyRandom::Range(0, 255));
}

}  // namespace data
