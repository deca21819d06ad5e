/*
 * Chooses the table of functions that reaches the cards: the platform's own until a program
 * installs another. VX40_SetDriver keeps a copy of the caller's table, and opening and closing
 * cards go through whatever current_driver returns.
 */
#include "driver_seam.h"

#include "card_table.h"
#include "failure.h"
#include "platform_driver.h"

namespace vx40::core {

namespace {
VX40_Driver installed_driver{};
bool driver_installed = false;
} // namespace

const VX40_Driver &current_driver()
{
    return driver_installed ? installed_driver : platform::kPlatformDriver;
}

} // namespace vx40::core

using namespace vx40::core;

extern "C" VX40_API int VX40_CALL VX40_SetDriver(const VX40_Driver *driver)
{
    if (driver && (!driver->open || !driver->ioctl || !driver->close))
        return fail(vx40::platform::kInvalidArgument);
    // Handles of open cards belong to the driver that opened them.
    if (any_card_open())
        return fail(ERR_DRIVER_BUSY);
    // A null driver passes the check above and brings the platform's own back.
    driver_installed = driver != nullptr;
    installed_driver = driver ? *driver : VX40_Driver{};
    return 1;
}

extern "C" VX40_API int VX40_CALL VX40_GetDriver(VX40_Driver *driver)
{
    if (!driver)
        return fail(vx40::platform::kInvalidArgument);
    *driver = current_driver();
    return 1;
}
