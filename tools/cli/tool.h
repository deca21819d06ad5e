// The vx40 tool: one run of a command line, its exit code.
#pragma once

#include <span>
#include <string>

#include "environment.h"

namespace vx40::tool {

// Runs the command line (without the program name); the exit code:
// kExitSuccess, kExitRefused or kExitUsage.
int run(std::span<const std::string> arguments, Environment &environment);

} // namespace vx40::tool
