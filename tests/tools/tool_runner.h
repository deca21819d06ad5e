// Runs the tool in this process with captured output, against whatever
// driver the test has installed (or the rack of --simulate).
#pragma once

#include <gtest/gtest.h>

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
// so far and the deadline; false ends the watch as Ctrl-C does. By default
// it returns at once.
using WaitHook = std::function<bool(int readings_taken, std::chrono::steady_clock::time_point)>;

inline ToolResult run_tool(std::vector<std::string> arguments, WaitHook wait = {})
{
    std::ostringstream out, err;
    Environment environment{out, err};
    int readings = 0;
    environment.wait_until = [&](std::chrono::steady_clock::time_point deadline) {
        ++readings;
        return wait ? wait(readings, deadline) : true;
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

// A command line that the tool turns away: its exit code and the first line
// of its message; nothing goes to the output.
struct Refusal {
    std::vector<std::string> arguments;
    int exit_code;
    const char *message;
};

inline void expect_refused(const Refusal &refusal)
{
    const ToolResult result = run_tool(refusal.arguments);
    EXPECT_EQ(result.exit_code, refusal.exit_code);
    const auto message = lines_of(result.err);
    EXPECT_EQ(message.empty() ? "" : message[0], refusal.message);
    EXPECT_EQ(result.out, "");
}

} // namespace vx40::tool::test
