/*
 * Turns a projectile record into typed fields from packed bytes or an authored row, and packs it
 * again. The reading constructor and Serialize must keep the same order, five single bytes and
 * then three floats (5 + 3 * 4 = 17 bytes), because a value is known by its position. A change of
 * order or width has to be made in both, and a change of width in RECORD_SIZE too.
 */
#include "battle/BulletData.h"

#include <fmt/format.h>

#include <cmath>

#include "data/KeyedTableFile.h"

namespace battle {
namespace {

float ReadFinite(core::BinaryReader& reader, std::string_view field) {
    const float value = reader.ReadFloat(field);
    if (!std::isfinite(value)) reader.Fail(field, fmt::format("{} is not a finite number", value));
    return value;
}

float SourceFinite(const data::SourceRecord& options, std::string_view key) {
    const float value = options.Float(key);
    if (!std::isfinite(value)) options.Fail(key, fmt::format("{} is not a finite number", value));
    return value;
}

}  // namespace

BulletData::BulletData(core::BinaryReader& reader) {
    MType = data::ReadNamedEnum<data::BulletType>(reader, "MType");
    data::LabelRecordWithKey(reader, MType);
    AType = static_cast<data::BulletAttackType>(reader.ReadByte("AType"));
    HSpeed = reader.ReadByte("HSpeed");
    if (HSpeed < 1) reader.Fail("HSpeed", "a speed of 0 cells per tick would never arrive");
    FlyEffect = data::ReadNamedEnum<data::WarParticleType>(reader, "FlyEffect");
    HitEffect = data::ReadNamedEnum<data::WarParticleType>(reader, "HitEffect");
    HitEffectLive = ReadFinite(reader, "HitEffectLive");
    FlyEffectScaleX = ReadFinite(reader, "FlyEffectScaleX");
    FlyEffectScaleY = ReadFinite(reader, "FlyEffectScaleY");
}

BulletData::BulletData(const data::SourceRecord& options) {
    MType = options.Enum<data::BulletType>("type");
    AType = options.Enum<data::BulletAttackType>("attack");
    HSpeed = options.Int("hSpeed");
    // The upper bound comes from the packed form, where HSpeed takes one byte: 255 fits, 256 does
    // not. The reading constructor tests just the low end because its value already comes from a
    // byte.
    if (HSpeed < 1 || HSpeed > 255) options.Fail("hSpeed", fmt::format("speed {} is outside 1..255", HSpeed));
    FlyEffect = options.Enum<data::WarParticleType>("flyEffect");
    HitEffect = options.Enum<data::WarParticleType>("hitEffect");
    HitEffectLive = SourceFinite(options, "hitEffectLive");
    FlyEffectScaleX = SourceFinite(options, "flyEffectScaleX");
    FlyEffectScaleY = SourceFinite(options, "flyEffectScaleY");
}

void BulletData::Serialize(core::BinaryWriter& writer) const {
    // HSpeed is public and may have changed since construction, so it is tested again, before the
    // first byte goes out, to leave no half-written record.
    if (HSpeed < 1) throw core::DataError(fmt::format("field HSpeed: speed {} is below 1", HSpeed));
    writer.WriteByte(data::EnumValue(MType), "MType");
    writer.WriteByte(data::EnumValue(AType), "AType");
    writer.WriteByte(HSpeed, "HSpeed");
    writer.WriteByte(data::EnumValue(FlyEffect), "FlyEffect");
    writer.WriteByte(data::EnumValue(HitEffect), "HitEffect");
    writer.WriteFloat(HitEffectLive);
    writer.WriteFloat(FlyEffectScaleX);
    writer.WriteFloat(FlyEffectScaleY);
}

}  // namespace battle
