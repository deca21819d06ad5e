/*
 * Translates libusb's failure codes into errno values through one table, searched from the top, so
 * that callers can report system codes whichever libusb call failed.
 */
#include "libusb_errors.h"

#include <libusb.h>

#include <cerrno>

namespace vx40::platform {

namespace {

struct ErrorMapping {
    int libusb_error;
    uint32_t system_code;
};

constexpr ErrorMapping kErrorMappings[] = {
    {LIBUSB_ERROR_IO, EIO},
    {LIBUSB_ERROR_INVALID_PARAM, EINVAL},
    {LIBUSB_ERROR_ACCESS, EACCES},
    {LIBUSB_ERROR_NO_DEVICE, ENODEV},
    {LIBUSB_ERROR_NOT_FOUND, ENOENT},
    {LIBUSB_ERROR_BUSY, EBUSY},
    {LIBUSB_ERROR_TIMEOUT, ETIMEDOUT},
    {LIBUSB_ERROR_OVERFLOW, EOVERFLOW},
    {LIBUSB_ERROR_PIPE, EPIPE},
    {LIBUSB_ERROR_INTERRUPTED, EINTR},
    {LIBUSB_ERROR_NO_MEM, ENOMEM},
    {LIBUSB_ERROR_NOT_SUPPORTED, EOPNOTSUPP},
    {LIBUSB_ERROR_OTHER, EIO},
};

} // namespace

uint32_t errno_from_libusb(int error)
{
    for (const ErrorMapping &mapping : kErrorMappings)
        if (mapping.libusb_error == error)
            return mapping.system_code;
    // Success (0) has no entry and would also come out as EIO, so a caller tests for success
    // before asking.
    return EIO;
}

} // namespace vx40::platform
