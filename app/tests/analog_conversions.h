// Analog codes (0..4095) as the test windows show them: volts or
// milliamperes, by the command-line tool's scales, so that both programs
// show the same values to the last digit.
#pragma once

#include <QString>

#include <cstdint>

namespace vx40::config {

// Input modules, by type code: MR21 0x11, MR22 0x12, MR23 0x13, MR27 0x17;
// 0 for any other type.
double analog_input_value(uint8_t module_type, unsigned code);
// Output modules: MR24 0x14, MR25 0x15, MR26 0x16 (whole milliamperes).
double analog_output_value(uint8_t module_type, unsigned code);

// Up to 15 significant digits in general notation.
QString shown_value(double value);

} // namespace vx40::config
