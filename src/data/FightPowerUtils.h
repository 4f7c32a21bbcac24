#pragma once
// The composite strength figure shown and compared by screens and opponent generation.
// Stateless; the arithmetic is 32-bit with wrap-around, as the figures were always computed.
#include <cstdint>

namespace data {

class FightPowerUtils {
public:
    // (fp_atk x fp_def x live x atkRange / ticksPerGrid) / 1000: the products wrap in 32 bits,
    // both divisions truncate toward zero. ticksPerGrid below 1 is a programming error.
    static int32_t CalCompositeFightPower(int32_t fp_atk, int32_t fp_def, int32_t live, int32_t atkRange,
                                          int32_t ticksPerGrid);
};

}  // namespace data
