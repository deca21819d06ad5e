// The driver behind the seam: the installed one, or the platform's own.
#pragma once

#include "vx40_driver.h"

namespace vx40::core {

const VX40_Driver &current_driver();

} // namespace vx40::core
