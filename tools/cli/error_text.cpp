/*
 * Turns an error code into one line of text, asking the library for a name and message first and
 * the system last.
 */
#include "error_text.h"

#include "vx40_support/text.h"
#include "vx40.h"

namespace vx40::tool {

std::string describe_error(uint32_t code)
{
    const char *name = VX40_ErrorName(code);
    const char *message = VX40_ErrorMessage(code);
    if (name && message)
        return printf_string("%s (0x%08X): %s", name, static_cast<unsigned>(code), message);
    if (code == 0)
        return "no error code was left";
    // Sharing the upper 16 bits with ERR_DEVICE_OPEN marks a library code, which must not reach
    // the system's lookup.
    if ((code & 0xFFFF0000u) == (ERR_DEVICE_OPEN & 0xFFFF0000u))
        return printf_string("0x%08X: a library code unknown to this tool",
                             static_cast<unsigned>(code));
    return describe_system_error(code);
}

} // namespace vx40::tool
