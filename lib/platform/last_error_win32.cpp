#include "last_error.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace vx40::platform {

// The thread's own Win32 last-error value, which callers may also read with
// GetLastError.
void set_last_error(uint32_t code) noexcept { SetLastError(code); }
uint32_t last_error() noexcept { return GetLastError(); }

const uint32_t kInvalidArgument = ERROR_INVALID_PARAMETER;
const uint32_t kOverflow = ERROR_INSUFFICIENT_BUFFER;

} // namespace vx40::platform
