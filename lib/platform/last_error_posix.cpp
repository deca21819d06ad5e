/*
 * Keeps one error code per thread, starting at 0, so failures on different threads do not
 * overwrite each other.
 */
#include "last_error.h"

#include <cerrno>

namespace vx40::platform {

namespace {
thread_local uint32_t thread_last_error = 0;
}

void set_last_error(uint32_t code) noexcept { thread_last_error = code; }
uint32_t last_error() noexcept { return thread_last_error; }

const uint32_t kInvalidArgument = EINVAL;
const uint32_t kOverflow = EOVERFLOW;

} // namespace vx40::platform
