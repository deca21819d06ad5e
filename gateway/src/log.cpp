/*
 * Writes each message with the program's prefix, flushed at once.
 */
#include "log.h"

namespace vx40::gateway {

void Log::line(const std::string &text)
{
    const std::lock_guard lock(mutex_);
    stream_ << "vx40-modbus: " << text << std::endl;
}

} // namespace vx40::gateway
