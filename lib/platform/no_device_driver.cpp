// A platform driver that finds no device: every probe fails.
#include <cerrno>

#include "platform_driver.h"

namespace vx40::platform {

namespace {

uintptr_t open_device(void *, const char *) { return 0; }

uint32_t control_device(void *, uintptr_t, uint32_t, const void *, uint32_t, void *, uint32_t,
                        uint32_t *)
{
    return ENODEV;
}

uint32_t close_device(void *, uintptr_t) { return EBADF; }

} // namespace

const VX40_Driver kPlatformDriver = {nullptr, open_device, control_device, close_device};

} // namespace vx40::platform
