// The system error codes that the simulated card's driver reports, as the
// platform's own driver would: errno values on Linux, the corresponding
// Win32 codes on Windows.
#pragma once

#include <cerrno>
#include <cstdint>

#if defined(_WIN32)
#include <winerror.h>
#endif

namespace vx40::sim {

// The code of a failure that POSIX names by `errno_value`. Codes the
// simulator does not report pass unchanged.
constexpr uint32_t system_code(int errno_value)
{
#if defined(_WIN32)
    switch (errno_value) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND; // no such device
    case EBUSY:
        return ERROR_BUSY; // the device is open already
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ENODEV:
        return ERROR_DEVICE_NOT_CONNECTED; // unplugged
    case EPIPE:
        return ERROR_GEN_FAILURE; // the endpoint does not answer
    case ETIMEDOUT:
        return ERROR_SEM_TIMEOUT;
    case EOVERFLOW:
        return ERROR_INSUFFICIENT_BUFFER;
    default:
        break;
    }
#endif
    return static_cast<uint32_t>(errno_value);
}

} // namespace vx40::sim
