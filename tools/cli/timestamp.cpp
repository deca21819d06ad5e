#include "timestamp.h"

#include <ctime>

#include "text.h"

namespace vx40::tool {

std::string format_timestamp(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto since_epoch = time.time_since_epoch();
    auto whole_seconds = duration_cast<seconds>(since_epoch);
    if (whole_seconds > since_epoch) // before 1970, rounding went up
        whole_seconds -= seconds(1);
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
    char offset[8] = {}; // "+0200"
    std::strftime(offset, sizeof offset, "%z", &local);
    return printf_string("%s.%03d%.3s:%.2s", date_time, static_cast<int>(milliseconds_part), offset,
                         offset + 3);
}

} // namespace vx40::tool
