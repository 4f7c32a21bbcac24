/*
 * Combines attribute blocks field by field and moves them between memory, the binary block and an
 * authored row. The binary reader and Serialize depend on each other: the block holds bare values
 * without labels, so both must visit the fields in the same order and widths. The authored route
 * checks the byte fields on entry, while sums and differences are checked only when they are
 * written.
 */
#include "data/TroopAttribute.h"

#include <fmt/format.h>

namespace data {
namespace {

// Wrap-around without signed overflow: the sum is formed in uint32 and converted back, which
// C++20 defines as two's complement.
int32_t WrapAdd(int32_t a, int32_t b) {
    // 2147483647 + 1 gives -2147483648 here.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Both operators go through this one list. A field missing from it would stay 0 in every result,
// because r starts zeroed.
template <typename Op>
TroopAttribute Fieldwise(const TroopAttribute& a, const TroopAttribute& b, Op op) {
    TroopAttribute r;
    r.Live = op(a.Live, b.Live);
    r.Attack = op(a.Attack, b.Attack);
    r.Defense = op(a.Defense, b.Defense);
    r.HitRate = op(a.HitRate, b.HitRate);
    r.CriticalChance = op(a.CriticalChance, b.CriticalChance);
    r.DodgeRate = op(a.DodgeRate, b.DodgeRate);
    r.TicksPerGrid = op(a.TicksPerGrid, b.TicksPerGrid);
    r.AttackInterval = op(a.AttackInterval, b.AttackInterval);
    r.AttackRange = op(a.AttackRange, b.AttackRange);
    r.BulletRange = op(a.BulletRange, b.BulletRange);
    return r;
}

// Accepts 0 and 255, refuses -1 and 256. Fail does not return, so a returned value always fits the
// byte written later.
int32_t SourceByte(const SourceRecord& options, const char* key) {
    int32_t value = options.Int(key);
    if (value < 0 || value > 255) options.Fail(key, fmt::format("{} is outside 0..255", value));
    return value;
}

}  // namespace

TroopAttribute operator+(const TroopAttribute& a, const TroopAttribute& b) {
    return Fieldwise(a, b, WrapAdd);
}
TroopAttribute operator-(const TroopAttribute& a, const TroopAttribute& b) {
    return Fieldwise(a, b, WrapSub);
}

void TroopAttribute::LoadDatas(core::BinaryReader& reader) {
    Live = reader.ReadInt32("Live");
    Attack = reader.ReadInt32("Attack");
    Defense = reader.ReadInt32("Defense");
    HitRate = reader.ReadInt32("HitRate");
    CriticalChance = reader.ReadInt32("CriticalChance");
    DodgeRate = reader.ReadInt32("DodgeRate");
    // From here on one byte per field, widened to int32.
    TicksPerGrid = reader.ReadByte("TicksPerGrid");
    AttackInterval = reader.ReadByte("AttackInterval");
    AttackRange = reader.ReadByte("AttackRange");
    BulletRange = reader.ReadByte("BulletRange");
}

void TroopAttribute::Serialize(core::BinaryWriter& writer) const {
    writer.WriteInt32(Live);
    writer.WriteInt32(Attack);
    writer.WriteInt32(Defense);
    writer.WriteInt32(HitRate);
    writer.WriteInt32(CriticalChance);
    writer.WriteInt32(DodgeRate);
    // A difference such as 3 - 5 leaves -2 in memory but is refused here.
    writer.WriteByte(TicksPerGrid, "TicksPerGrid");
    writer.WriteByte(AttackInterval, "AttackInterval");
    writer.WriteByte(AttackRange, "AttackRange");
    writer.WriteByte(BulletRange, "BulletRange");
}

// Authored keys differ from the field names: blockChance fills Defense, movementSpeed fills
// TicksPerGrid.
void TroopAttribute::LoadDatas(const SourceRecord& options) {
    Live = options.Int("hitpoints");
    Attack = options.Int("attack");
    Defense = options.Int("blockChance");
    HitRate = options.Int("hitRate");
    CriticalChance = options.Int("criticalChance");
    DodgeRate = options.Int("dodgeChance");
    TicksPerGrid = SourceByte(options, "movementSpeed");
    AttackInterval = SourceByte(options, "hitSpeed");
    AttackRange = SourceByte(options, "attackRange");
    BulletRange = SourceByte(options, "bulletRadius");
}

}  // namespace data
