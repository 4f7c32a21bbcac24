/*
 * Converts one effect record between authored source values, the object in memory and the packed
 * bytes of the table. Both reading constructors hold flags and frame time to the same rules, so
 * what the data build accepts also meets those checks when it is loaded. Serialize must write the
 * fields in exactly the order the binary constructor reads them.
 */
#include "presentation/WarParticleData.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "data/KeyedTableFile.h"

namespace presentation {
namespace {

bool ReadFlag(core::BinaryReader& reader, std::string_view field) {
    const int32_t value = reader.ReadByte(field);
    if (value > 1) reader.Fail(field, fmt::format("flag byte {} is neither 0 nor 1", value));
    return value == 1;
}

bool SourceFlag(const data::SourceRecord& options, std::string_view key) {
    const int32_t value = options.Int(key);
    if (value != 0 && value != 1) options.Fail(key, fmt::format("{} is neither 0 nor 1", value));
    return value == 1;
}

}  // namespace

WarParticleData::WarParticleData(core::BinaryReader& reader) {
    MType = data::ReadNamedEnum<data::WarParticleType>(reader, "MType");
    // The label needs MType, so it comes right after the key is read and before the remaining
    // fields can fail.
    data::LabelRecordWithKey(reader, MType);
    IsAutoDestroy = ReadFlag(reader, "IsAutoDestroy");
    MAnimType = data::ReadNamedEnum<ParticleAnimType>(reader, "MAnimType");
    AnimInv = reader.ReadFloat("AnimInv");
    if (!std::isfinite(AnimInv)) reader.Fail("AnimInv", fmt::format("{} is not a finite number", AnimInv));
    IsAnimLoop = ReadFlag(reader, "IsAnimLoop");
    ParticleActionType = data::ReadNamedEnum<WarParticleActionType>(reader, "ParticleActionType");
}

WarParticleData::WarParticleData(const data::SourceRecord& options) {
    MType = options.Enum<data::WarParticleType>("type");
    const auto& rawInfos = options.Raw("infos");
    if (!rawInfos.is_object()) options.Fail("infos", "must be a table of the effect's values");
    // The nested record keeps the file name and extends the record name with "infos", so a failure
    // in an inner value still points to its effect.
    const data::SourceRecord infos(rawInfos, options.File(), fmt::format("{} infos", options.Record()));
    IsAutoDestroy = SourceFlag(infos, "autoDestroy");
    MAnimType = infos.Enum<ParticleAnimType>("animType");
    AnimInv = infos.Float("animInv");
    if (!std::isfinite(AnimInv)) infos.Fail("animInv", fmt::format("{} is not a finite number", AnimInv));
    IsAnimLoop = SourceFlag(infos, "isAnimLoop");
    ParticleActionType = infos.Enum<WarParticleActionType>("action");
}

// Five single bytes and one four-byte float give 5 + 4 = 9, which has to stay equal to
// RECORD_SIZE.
void WarParticleData::Serialize(core::BinaryWriter& writer) const {
    writer.WriteByte(data::EnumValue(MType), "MType");
    writer.WriteByte(IsAutoDestroy ? 1 : 0, "IsAutoDestroy");
    writer.WriteByte(data::EnumValue(MAnimType), "MAnimType");
    writer.WriteFloat(AnimInv);
    writer.WriteByte(IsAnimLoop ? 1 : 0, "IsAnimLoop");
    writer.WriteByte(data::EnumValue(ParticleActionType), "ParticleActionType");
}

}  // namespace presentation
