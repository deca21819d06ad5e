// The system code (errno) that stands for a libusb error.
#pragma once

#include <cstdint>

namespace vx40::platform {

// A negative libusb error code as an errno value; EIO for a code libusb may
// add later.
uint32_t errno_from_libusb(int error);

} // namespace vx40::platform
