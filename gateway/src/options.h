// The command line of vx40-modbus.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "rack.h"
#include "server.h"

namespace vx40::gateway {

struct Options {
    ServerSettings server;
    RackSettings rack;
    std::optional<std::string> simulate; // a rack text; empty for the demo rack
    int fault_card = 0; // for tests: SIGUSR1 unplugs this simulated card, SIGUSR2 plugs it back
    bool help = false;
    bool version = false;
};

// Throws tool::UsageError.
Options parse_options(std::span<const std::string> arguments);

std::string help_text();

} // namespace vx40::gateway
