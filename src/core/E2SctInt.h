#pragma once
// A 32-bit integer never held in plain form: memory and saved records hold it XOR-combined with
// a fixed per-field mask, so a memory scanner or record editor does not find the number.
// Arithmetic wraps around at 32 bits. Once records are stored a field's mask must never change,
// and masks are never written out. Used for currencies, counters, prices and rewards.
#include <cstdint>
#include <string_view>

namespace core {

class BinaryReader;
class BinaryWriter;

class E2SctInt {
public:
    // `val` is the plain value.
    constexpr E2SctInt(int32_t sct, int32_t val) : sct_(sct), val_(val ^ sct) {}

    constexpr int32_t GetVal() const { return sct_ ^ val_; }
    constexpr void SetVal(int32_t val) { val_ = val ^ sct_; }

    constexpr void Add(int32_t diff) {
        SetVal(Wrap(static_cast<uint32_t>(GetVal()) + static_cast<uint32_t>(diff)));
    }
    constexpr void Add(const E2SctInt& sctDiff) { Add(sctDiff.GetVal()); }
    // Shifts by the low five bits of `b` only, as the hardware does.
    constexpr void LeftMove(int32_t b) { SetVal(Wrap(static_cast<uint32_t>(GetVal()) << (b & 31))); }
    // Sets the bits of `op` without ever forming the plain value.
    constexpr void OrOp(int32_t op) { val_ = (op & ~sct_) | (val_ & ~op); }

    // The masked form, as stored.
    constexpr int32_t Masked() const { return val_; }
    constexpr int32_t Mask() const { return sct_; }

    void Serialize(BinaryWriter& writer) const;
    // Reads the masked form as it was stored; `field` names it in errors.
    void Deserialize(BinaryReader& reader, std::string_view field);

private:
    static constexpr int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }

    int32_t sct_;
    int32_t val_;
};

}  // namespace core
