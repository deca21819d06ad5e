// On Windows the card's driver, installed for the card's USB ids, names the
// devices that the library opens; the library keeps no list of ids there.
#include "last_error.h"
#include "vx40.h"

extern "C" VX40_API int VX40_CALL VX40_AddUsbId(uint16_t Vendor, uint16_t)
{
    // Vendor id 0 belongs to no maker.
    if (Vendor == 0) {
        vx40::platform::set_last_error(vx40::platform::kInvalidArgument);
        return 0;
    }
    return 1;
}
