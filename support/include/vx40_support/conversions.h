// Analog codes (0..4095) and the voltages or currents they stand for, with
// the conversions that the test dialogs of Config show.
#pragma once

#include <cstdint>
#include <string>

namespace vx40::tool {

inline constexpr uint16_t kMaxAnalogCode = 4095;

enum class Unit { Volt, Milliampere };

const char *unit_symbol(Unit unit); // "V", "mA"

struct AnalogScale {
    Unit unit;
    double low, high; // the module's range
    double (*value_of)(uint16_t code);
};

// The scale of an analog input module (MR21, MR22, MR23, MR27) or an analog
// output module (MR24, MR25, MR26) by its type code; nullptr for any other.
const AnalogScale *input_scale(uint8_t module_type);
const AnalogScale *output_scale(uint8_t module_type);

// The code whose value on the module's linear scale lies nearest `value`,
// which must lie within low..high.
uint16_t nearest_code(const AnalogScale &scale, double value);

// The code an analog output rests at, as the test window's OK leaves it:
// 0 V, or mid-scale (0 V) on the MR25's -10..10 V; 0 for any other module.
uint16_t output_rest_code(uint8_t module_type);

// A value as the dialogs show it: general notation, up to 15 significant digits.
std::string format_value(double value);

} // namespace vx40::tool
