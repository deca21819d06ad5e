// The time stamp of a reading: local time, ISO 8601 with milliseconds and
// the offset from UTC, e.g. 2024-05-14T09:30:00.125+02:00.
#pragma once

#include <chrono>
#include <string>

namespace vx40::tool {

std::string format_timestamp(std::chrono::system_clock::time_point time);

} // namespace vx40::tool
