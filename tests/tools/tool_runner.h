// Runs the tool in this process with captured output, against whatever
// driver the test has installed (or the rack of --simulate).
#pragma once

#include <chrono>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tool.h"

namespace vx40::tool::test {

struct ToolResult {
    int exit_code;
    std::string out;
    std::string err;
};

// The wait between watch readings: called with the number of readings taken
// so far; false ends the watch as Ctrl-C does. By default it returns at once.
using WaitHook = std::function<bool(int readings_taken)>;

inline ToolResult run_tool(std::vector<std::string> arguments, WaitHook wait = {})
{
    std::ostringstream out, err;
    Environment environment{out, err};
    int readings = 0;
    environment.wait_until = [&](std::chrono::steady_clock::time_point) {
        return wait ? wait(++readings) : true;
    };
    const int exit_code = run(arguments, environment);
    return {exit_code, out.str(), err.str()};
}

inline std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

} // namespace vx40::tool::test
