// The program's options: --simulate[=RACK], --recorder, --help, --version.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vx40::config {

struct CommandLine {
    bool help = false;
    bool version = false;
    bool recorder = false; // opens the recorder beside the main window
    std::optional<std::string> simulated_rack; // "" = the demo rack
    std::vector<std::string> unrecognised;     // Qt's own options are left here too
};

CommandLine parse_command_line(const std::vector<std::string> &arguments);

std::string usage_text();

} // namespace vx40::config
