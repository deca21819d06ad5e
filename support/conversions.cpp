/*
 * Converts 12-bit analog codes to volts or milliamperes and back. A module's type code selects a
 * constant scale that pairs its range with a formula. Code to value runs through that formula,
 * while nearest_code uses only the range ends, so the two directions need not agree exactly where
 * a formula rounds or stops short of the top.
 */
#include "vx40_support/conversions.h"

#include <algorithm>
#include <cmath>

#include "vx40.h"
#include "vx40_support/text.h"

namespace vx40::tool {

namespace {

// The double nearest 1/4095. Every product is taken left to right, in the
// order of the test windows' arithmetic: vx40-config shows these very values.
constexpr double kStep = 1.0 / 4095.0;

double mr21_volts(uint16_t code) { return code * 20 * kStep - 10; }
double mr22_volts(uint16_t code) { return code * 5 * kStep; }
double mr23_milliamperes(uint16_t code) { return code * 20 * kStep; }
// The conditioner's 4..20 mA input, scaled by 4096 steps.
double mr27_milliamperes(uint16_t code) { return code * 16 * 0.000244140625 + 4; }

// The code is promoted to int, so code * 10 is exact and only the last product rounds. 4095 gives
// 10 V.
double mr24_volts(uint16_t code) { return code * 10 * kStep; }
double mr25_volts(uint16_t code) { return code * 0.004884004884004884 - 10; }
// Whole milliamperes: the division is on integers.
double mr26_milliamperes(uint16_t code) { return 4 + (16 * code) / 4095; }

constexpr AnalogScale kMr21{Unit::Volt, -10, 10, mr21_volts};
constexpr AnalogScale kMr22{Unit::Volt, 0, 5, mr22_volts};
constexpr AnalogScale kMr23{Unit::Milliampere, 0, 20, mr23_milliamperes};
// The top code gives 4095 * 16 / 4096 + 4 = 19.99609375 mA, just under the stated 20.
constexpr AnalogScale kMr27{Unit::Milliampere, 4, 20, mr27_milliamperes};
constexpr AnalogScale kMr24{Unit::Volt, 0, 10, mr24_volts};
constexpr AnalogScale kMr25{Unit::Volt, -10, 10, mr25_volts};
constexpr AnalogScale kMr26{Unit::Milliampere, 4, 20, mr26_milliamperes};

} // namespace

const char *unit_symbol(Unit unit) { return unit == Unit::Volt ? "V" : "mA"; }

const AnalogScale *input_scale(uint8_t module_type)
{
    switch (module_type) {
    case VX40_TYPE_MR21: return &kMr21;
    case VX40_TYPE_MR22: return &kMr22;
    case VX40_TYPE_MR23: return &kMr23;
    case VX40_TYPE_MR27: return &kMr27;
    default: return nullptr;
    }
}

const AnalogScale *output_scale(uint8_t module_type)
{
    switch (module_type) {
    case VX40_TYPE_MR24: return &kMr24;
    case VX40_TYPE_MR25: return &kMr25;
    case VX40_TYPE_MR26: return &kMr26;
    default: return nullptr;
    }
}

uint16_t output_rest_code(uint8_t module_type) { return module_type == VX40_TYPE_MR25 ? 2048 : 0; }

uint16_t nearest_code(const AnalogScale &scale, double value)
{
    // On -10..10 V, 0 V gives 10 * 4095 / 20 = 2047.5, which lround takes away from zero to 2048,
    // the MR25's rest code.
    const double steps = (value - scale.low) * kMaxAnalogCode / (scale.high - scale.low);
    // Clamping precedes the cast, which would wrap a negative or oversized step count into an
    // unrelated code.
    return static_cast<uint16_t>(std::clamp(std::lround(steps), 0L, long{kMaxAnalogCode}));
}

std::string format_value(double value)
{
    if (value == 0)
        value = 0; // no "-0"
    // Fifteen digits hide binary rounding tails: 0.1 + 0.2 prints as 0.3.
    return printf_string("%.15g", value);
}

} // namespace vx40::tool
