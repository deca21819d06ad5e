// A reading as text, JSON and CSV.
#pragma once

#include <chrono>
#include <string>

#include "json_writer.h"
#include "module_io.h"
#include "slot_module.h"

namespace vx40::tool {

// "card 1 slot A: ML11-16-24, 16 entrées digitales optoisolées"
std::string module_heading(const SlotModule &module);

// The default of --digits: significant digits of analog values in text and CSV.
inline constexpr int kDefaultDigits = 6;

// A value to `digits` significant digits ("-2.5", "0.00244"); never "-0".
std::string format_digits(double value, int digits);

// What a slot holds, inside an open JSON object: "empty" and "known", the
// model and description of a known module, the identification bytes of a
// reported one.
void slot_json(JsonWriter &json, const SlotModule &module);

// The reading of `vx40 read`, several lines.
std::string reading_text(const Reading &reading, int digits = kDefaultDigits);
// The members of the reading inside an open JSON object.
void reading_json(JsonWriter &json, const Reading &reading);

// One line per reading for `vx40 watch`: a header, then rows.
std::string watch_header(const Reading &reading, int digits = kDefaultDigits);
std::string watch_row(std::chrono::system_clock::time_point time, const Reading &reading,
                      int digits = kDefaultDigits);
std::string csv_header(const Reading &reading);
std::string csv_row(std::chrono::system_clock::time_point time, const Reading &reading,
                    int digits = kDefaultDigits);

} // namespace vx40::tool
