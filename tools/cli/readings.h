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

// The reading of `vx40 read`, several lines.
std::string reading_text(const Reading &reading);
// The members of the reading inside an open JSON object.
void reading_json(JsonWriter &json, const Reading &reading);

// One line per reading for `vx40 watch`: a header, then rows.
std::string watch_header(const Reading &reading);
std::string watch_row(std::chrono::system_clock::time_point time, const Reading &reading);
std::string csv_header(const Reading &reading);
std::string csv_row(std::chrono::system_clock::time_point time, const Reading &reading);

} // namespace vx40::tool
