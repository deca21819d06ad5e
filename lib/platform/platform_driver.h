// The platform's own driver behind the seam, used until a program installs another.
#pragma once

#include "vx40_driver.h"

namespace vx40::platform {

extern const VX40_Driver kPlatformDriver;

} // namespace vx40::platform
