// The simulated rack of --simulate: installed as the library's driver, or
// refused with the reason in French (the simulator's parts of the fault,
// and the valid model names for a bad one).
#pragma once

#include <string>
#include <string_view>

#include "vx40_sim.h"

namespace vx40::config {

// The French message of a fault of `rack` (UTF-8, one or two lines).
std::string rack_fault_text(std::string_view rack, const VX40_SimRackFault &fault);

// Installs the rack; returns why not, in French, or nothing on success.
std::string install_simulated_rack(const std::string &rack);

} // namespace vx40::config
