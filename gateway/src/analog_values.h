// Analog codes as the Modbus map shows them in volts or milliamperes, with
// the command-line tool's scales; the one place the gateway uses them.
#pragma once

#include <cstdint>
#include <optional>

#include "vx40_support/conversions.h"

namespace vx40::gateway {

// The code's value on the scale, as IEEE float32 bits.
uint32_t value_bits(const tool::AnalogScale &scale, uint16_t code);

// The nearest code of a value given as float32 bits; nothing for a value
// outside the module's range (or not a number).
std::optional<uint16_t> code_of_bits(const tool::AnalogScale &scale, uint32_t bits);

} // namespace vx40::gateway
