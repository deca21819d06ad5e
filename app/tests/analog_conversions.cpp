/*
 * Looks up the scale of a module type and applies it to a code; a null scale gives 0.
 */
#include "analog_conversions.h"

#include "vx40_support/conversions.h"

namespace vx40::config {

namespace {

double value_on(const tool::AnalogScale *scale, unsigned code)
{
    return scale != nullptr ? scale->value_of(static_cast<uint16_t>(code)) : 0;
}

} // namespace

double analog_input_value(uint8_t module_type, unsigned code)
{
    return value_on(tool::input_scale(module_type), code);
}

double analog_output_value(uint8_t module_type, unsigned code)
{
    return value_on(tool::output_scale(module_type), code);
}

// The 'g' format drops trailing zeros, so 2.5 shows as 2.5.
QString shown_value(double value) { return QString::number(value, 'g', 15); }

} // namespace vx40::config
