#include "data/FightPowerUtils.h"

#include <fmt/format.h>

#include <stdexcept>

namespace data {

int32_t FightPowerUtils::CalCompositeFightPower(int32_t fp_atk, int32_t fp_def, int32_t live,
                                                int32_t atkRange, int32_t ticksPerGrid) {
    if (ticksPerGrid < 1)
        throw std::invalid_argument(
            fmt::format("CalCompositeFightPower: ticksPerGrid {} is below 1", ticksPerGrid));
    // Multiplied in uint32 so the wrap is defined, then read back as two's complement.
    const uint32_t product = static_cast<uint32_t>(fp_atk) * static_cast<uint32_t>(fp_def) *
                             static_cast<uint32_t>(live) * static_cast<uint32_t>(atkRange);
    return static_cast<int32_t>(product) / ticksPerGrid / 1000;
}

}  // namespace data
