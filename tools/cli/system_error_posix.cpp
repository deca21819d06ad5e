// errno codes: the symbolic name where the C library knows it, and strerror.
#include <cerrno>
#include <cstring>

#include "error_text.h"
#include "vx40_support/text.h"

namespace vx40::tool {

namespace {

const char *errno_name(int code)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
    return strerrorname_np(code);
#else
    (void)code;
    return nullptr;
#endif
}

} // namespace

const uint32_t kNoDeviceCode = ENODEV;

std::string describe_system_error(uint32_t code)
{
    const int number = static_cast<int>(code);
    const char *name = errno_name(number);
    const std::string message = std::strerror(number);
    if (name)
        return printf_string("%s (%d): %s", name, number, message.c_str());
    return printf_string("error 0x%08X: %s", static_cast<unsigned>(code), message.c_str());
}

} // namespace vx40::tool
