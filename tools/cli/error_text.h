// Readable forms of a last-error value: a library code or a system code.
#pragma once

#include <cstdint>
#include <string>

namespace vx40::tool {

// "ERR_MODULE_TYPE (0xE056000F): the slot is empty or holds another module"
// for a library code; "ENODEV (19): No such device" for a system code.
std::string describe_error(uint32_t code);

// The system's own name and message of a system code (errno on POSIX, a
// Win32 code on Windows): "ENODEV (19): No such device".
std::string describe_system_error(uint32_t code);

// The system code of a device that is no longer there (ENODEV on POSIX).
extern const uint32_t kNoDeviceCode;

} // namespace vx40::tool
