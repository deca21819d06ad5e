// The rack that VX40_Sim_Install installed, for the rest of the C interface.
#pragma once

#include "vx40_sim.h"

namespace vx40::sim {

// nullptr when none is installed.
Simulator *installed_by_c_interface();

} // namespace vx40::sim
