/*
 * Moves the masked word to and from records unchanged; loading keeps the object's own mask, which
 * must match the one used when saving.
 */
#include "core/E2SctInt.h"

#include "core/BinaryReader.h"
#include "core/BinaryWriter.h"

namespace core {

void E2SctInt::Serialize(BinaryWriter& writer) const {
    writer.WriteInt32(val_);
}

void E2SctInt::Deserialize(BinaryReader& reader, std::string_view field) {
    val_ = reader.ReadInt32(field);
}

}  // namespace core
