// How an export fails: the code goes to the calling thread's last error and
// the result is 0.
#pragma once

#include <cstdint>

#include "last_error.h"

namespace vx40::core {

inline int fail(uint32_t code)
{
    platform::set_last_error(code);
    return 0;
}

} // namespace vx40::core
