#include "analog_conversions.h"

namespace vx40::config {

namespace {

constexpr double r = 1.0 / 4095; // 0.0002442002442002442

} // namespace

double analog_input_value(uint8_t module_type, unsigned code)
{
    const double c = code;
    switch (module_type) {
    case 0x11: // MR21, -10..10 V
        return c * 20 * r - 10;
    case 0x12: // MR22, 0..5 V
        return c * 5 * r;
    case 0x13: // MR23, 0..20 mA
        return c * 20 * r;
    case 0x17: // MR27, 4..20 mA, scaled on 4096
        return c * 16 * 0.000244140625 + 4;
    default:
        return 0;
    }
}

double analog_output_value(uint8_t module_type, unsigned code)
{
    const double c = code;
    switch (module_type) {
    case 0x14: // MR24, 0..10 V
        return c * 10 * r;
    case 0x15: // MR25, -10..10 V
        return c * 0.004884004884004884 - 10;
    case 0x16: // MR26, 4..20 mA in whole milliamperes
        return 4 + (16 * code) / 4095;
    default:
        return 0;
    }
}

QString shown_value(double value) { return QString::number(value, 'g', 15); }

} // namespace vx40::config
