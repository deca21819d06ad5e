// The platform's own driver on Windows: the card's USB driver, reached
// through its devices "\\.\Ezusb-n" and its device controls.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "open_failure.h"
#include "platform_driver.h"

namespace vx40::platform {

namespace {

HANDLE to_handle(uintptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The driver devices' handles by probe index, for their names: where the
// cards sit as the driver sees them. Cards of different threads may open
// and close at once.
constexpr int kDeviceNames = 32;
SRWLOCK names_lock = SRWLOCK_INIT;
uintptr_t handle_of_device[kDeviceNames] = {};

// N of a name "\\.\Ezusb-N", -1 for any other name.
int device_number(const char *name)
{
    int number = -1, length = 0;
    if (std::sscanf(name, "\\\\.\\Ezusb-%d%n", &number, &length) != 1 ||
        name[length] != '\0' || number < 0 || number >= kDeviceNames)
        return -1;
    return number;
}

void remember_device(const char *name, uintptr_t handle)
{
    const int number = device_number(name);
    if (number < 0)
        return;
    AcquireSRWLockExclusive(&names_lock);
    handle_of_device[number] = handle;
    ReleaseSRWLockExclusive(&names_lock);
}

void forget_device(uintptr_t handle)
{
    AcquireSRWLockExclusive(&names_lock);
    for (uintptr_t &known : handle_of_device)
        if (known == handle)
            known = 0;
    ReleaseSRWLockExclusive(&names_lock);
}

// The seam's operations report a failure by a nonzero code.
uint32_t system_failure()
{
    const DWORD code = GetLastError();
    return code != ERROR_SUCCESS ? code : ERROR_GEN_FAILURE;
}

uintptr_t open_device(void *, const char *name)
{
    // Every probing begins with the first device.
    if (std::strcmp(name, "\\\\.\\Ezusb-0") == 0)
        forget_open_failure();
    const HANDLE handle = CreateFileA(name, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        remember_device(name, reinterpret_cast<uintptr_t>(handle));
        return reinterpret_cast<uintptr_t>(handle);
    }
    // A device that exists but refuses to open (no right, in use) is told
    // apart from one that is not there.
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND)
        note_open_failure(code, name);
    return 0;
}

// The name of the driver device that the handle was opened under.
uint32_t device_location(uintptr_t handle, void *out, uint32_t size, uint32_t *transferred)
{
    int number = -1;
    AcquireSRWLockShared(&names_lock);
    for (int i = 0; i < kDeviceNames; ++i)
        if (handle_of_device[i] == handle)
            number = i;
    ReleaseSRWLockShared(&names_lock);
    if (number < 0)
        return ERROR_INVALID_HANDLE;
    if (!out || !transferred)
        return ERROR_INVALID_PARAMETER;
    const int length = std::snprintf(static_cast<char *>(out), size, "\\\\.\\Ezusb-%d", number);
    if (length <= 0 || static_cast<uint32_t>(length) >= size)
        return ERROR_INSUFFICIENT_BUFFER;
    *transferred = static_cast<uint32_t>(length) + 1;
    return 0;
}

// For bulk transfers the driver takes the pipe number as input and the data,
// in either direction, as its output buffer.
uint32_t control_device(void *, uintptr_t handle, uint32_t code, const void *in, uint32_t in_size,
                        void *out, uint32_t out_size, uint32_t *transferred)
{
    if (code == VX40_IOCTL_LOCATION) // the seam's own, not the card driver's
        return device_location(handle, out, out_size, transferred);
    DWORD count = 0;
    if (!DeviceIoControl(to_handle(handle), code, const_cast<void *>(in), in_size, out, out_size,
                         &count, nullptr))
        return system_failure();
    if (transferred)
        *transferred = count;
    return 0;
}

uint32_t close_device(void *, uintptr_t handle)
{
    forget_device(handle);
    return CloseHandle(to_handle(handle)) ? 0 : system_failure();
}

} // namespace

const VX40_Driver kPlatformDriver = {nullptr, open_device, control_device, close_device};

} // namespace vx40::platform
