// vx40: checks and drives the VX40 cards from the shell.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "tool.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

namespace {

// Set by Ctrl-C; a watch stops at its next wait and closes the cards.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void on_interrupt(int) { interrupted = 1; }

// Sleeps in short steps so that Ctrl-C ends the wait at once.
bool wait_until(std::chrono::steady_clock::time_point deadline)
{
    constexpr auto kStep = std::chrono::milliseconds(20);
    while (!interrupted) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return true;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(deadline - now, kStep));
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
#if defined(_WIN32)
    // The tool writes UTF-8; the console shows it so, accents included.
    SetConsoleOutputCP(CP_UTF8);
#endif
    std::signal(SIGINT, on_interrupt);
#if defined(SIGPIPE)
    // A reader that goes away ends a watch like Ctrl-C, with the cards closed.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    vx40::tool::Environment environment{std::cout, std::cerr};
    environment.wait_until = wait_until;
    const int exit_code = vx40::tool::run(arguments, environment);
    std::cout.flush();
    return exit_code;
}
