/*
 * Formats a time point by splitting it into whole seconds for strftime and a rest in milliseconds,
 * then adds the UTC offset if it is numeric.
 */
#include "timestamp.h"

#include <ctime>

#include "vx40_support/text.h"

namespace vx40::tool {

std::string format_timestamp(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto since_epoch = time.time_since_epoch();
    // floor, not a truncating cast, keeps the rest non-negative: 0.25 s before the epoch gives
    // second -1 and 750 ms.
    const auto whole_seconds = floor<seconds>(since_epoch);
    const auto milliseconds_part = duration_cast<milliseconds>(since_epoch - whole_seconds).count();
    const std::time_t seconds_count = whole_seconds.count();
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &seconds_count);
#else
    localtime_r(&seconds_count, &local);
#endif
    char date_time[32] = {};
    std::strftime(date_time, sizeof date_time, "%Y-%m-%dT%H:%M:%S", &local);
    const std::string stamp =
        printf_string("%s.%03d", date_time, static_cast<int>(milliseconds_part));
    // "+0200" becomes "+02:00"; a C library that gives no numeric offset gives none.
    char offset[16] = {};
    if (std::strftime(offset, sizeof offset, "%z", &local) != 5 ||
        (offset[0] != '+' && offset[0] != '-'))
        return stamp;
    // From "+0200" the first three characters give "+02" and those from index 3 give "00".
    return stamp + printf_string("%.3s:%.2s", offset, offset + 3);
}

} // namespace vx40::tool
