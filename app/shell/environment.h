// What every window of the program is given: the platform services, the
// window timers, and whether the cards are simulated.
#pragma once

#include "platform_services.h"
#include "window_timers.h"

namespace vx40::config {

struct Environment {
    PlatformServices &services;
    WindowTimers &timers;
    bool simulated = false; // the cards are the simulator's (--simulate)
};

} // namespace vx40::config
