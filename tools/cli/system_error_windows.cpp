// Win32 codes: the system's own message from FormatMessage.
#include <windows.h>

#include <string>

#include "error_text.h"
#include "vx40_support/text.h"

namespace vx40::tool {

const uint32_t kNoDeviceCode = ERROR_DEVICE_NOT_CONNECTED;

std::string describe_system_error(uint32_t code)
{
    char message[512] = {};
    // No insert arguments are passed, so placeholders such as %1 must stay in the text instead of
    // being replaced.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, message, sizeof message, nullptr);
    // System messages usually end in a full stop and a line break; "Text.\r\n" becomes "Text",
    // which fits inside a longer line.
    while (length > 0 && (message[length - 1] == '\r' || message[length - 1] == '\n' ||
                          message[length - 1] == '.'))
        message[--length] = '\0';
    // Also reached when the lookup failed, so the number is always reported.
    if (length == 0)
        return printf_string("Win32 error %lu", static_cast<unsigned long>(code));
    return printf_string("Win32 error %lu: %s", static_cast<unsigned long>(code), message);
}

} // namespace vx40::tool
