/*
 * Converts analog codes to the float32 bits of their value and back; the way back yields nothing
 * for NaN, infinities and values beyond the scale's inclusive limits.
 */
#include "analog_values.h"

#include <bit>
#include <cmath>

#include "vx40.h"

namespace vx40::gateway {

uint32_t value_bits(const tool::AnalogScale &scale, uint16_t code)
{
    return std::bit_cast<uint32_t>(static_cast<float>(scale.value_of(code)));
}

std::optional<uint16_t> code_of_bits(const tool::AnalogScale &scale, uint32_t bits)
{
    const double value = std::bit_cast<float>(bits);
    if (!std::isfinite(value) || value < scale.low || value > scale.high)
        return std::nullopt;
    return tool::nearest_code(scale, value);
}

} // namespace vx40::gateway
