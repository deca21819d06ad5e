/*
 * Returns the calling thread's last error, where fail leaves its code.
 */
#include "last_error.h"
#include "vx40.h"

extern "C" VX40_API uint32_t VX40_CALL VX40_errors(void)
{
    return vx40::platform::last_error();
}
