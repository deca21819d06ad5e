// What a run of the tool talks to besides the cards: its output streams, the
// clock and the wait between readings. The program gives the real ones;
// tests give recorders.
#pragma once

#include <chrono>
#include <functional>
#include <ostream>
#include <thread>

namespace vx40::tool {

struct Environment {
    std::ostream &out;
    std::ostream &err;
    // The wall-clock time that stamps a reading.
    std::function<std::chrono::system_clock::time_point()> now =
        [] { return std::chrono::system_clock::now(); };
    // Waits until the deadline; false when the user interrupted the run.
    std::function<bool(std::chrono::steady_clock::time_point)> wait_until =
        [](std::chrono::steady_clock::time_point deadline) {
            std::this_thread::sleep_until(deadline);
            return true;
        };
};

} // namespace vx40::tool
