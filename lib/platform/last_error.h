// The calling thread's last-error value, as the platform keeps it.
#pragma once

#include <cstdint>

namespace vx40::platform {

void set_last_error(uint32_t code) noexcept;
uint32_t last_error() noexcept;

// System codes that the library itself reports (errno values on Linux,
// Win32 codes on Windows).
extern const uint32_t kInvalidArgument; // a NULL pointer or an impossible argument
extern const uint32_t kOverflow;        // a driver reported more bytes than the buffer holds

} // namespace vx40::platform
