// Where an open card sits, as the driver behind the seam tells it.
#include <cstring>

#include "card_table.h"
#include "driver_seam.h"
#include "failure.h"

using namespace vx40::core;

extern "C" VX40_API int VX40_CALL VX40_CardLocation(uint8_t CardNumber, char *Text, uint32_t Size)
{
    if (!Text || Size == 0)
        return fail(vx40::platform::kInvalidArgument);
    if (!is_card_number(CardNumber) || !card_is_open(CardNumber))
        return fail(ERR_CARD_NOT_OPEN);
    const VX40_Driver &driver = current_driver();
    // The driver writes into a buffer of the library's, so that a driver that
    // overruns the size or forgets the NUL never reaches past the caller's.
    char location[VX40_LOCATION_SIZE + 1] = {};
    uint32_t transferred = 0;
    const uint32_t status =
        driver.ioctl(driver.context, card_record(CardNumber).DeviceHandle, VX40_IOCTL_LOCATION,
                     nullptr, 0, location, VX40_LOCATION_SIZE, &transferred);
    if (status != 0)
        return fail(status);
    const void *end = std::memchr(location, '\0', VX40_LOCATION_SIZE);
    const std::size_t length =
        end ? static_cast<std::size_t>(static_cast<const char *>(end) - location) : VX40_LOCATION_SIZE;
    if (length == VX40_LOCATION_SIZE || length >= Size)
        return fail(vx40::platform::kOverflow);
    std::memcpy(Text, location, length + 1);
    return 1;
}
