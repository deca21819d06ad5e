// What every window of the program is given: the platform services and the
// window timers.
#pragma once

#include "platform_services.h"
#include "window_timers.h"

namespace vx40::config {

struct Environment {
    PlatformServices &services;
    WindowTimers &timers;
};

} // namespace vx40::config
