// vx40-modbus: the VX40 cards as a Modbus TCP server.
#include <csignal>
#include <iostream>
#include <memory>
#include <pthread.h>
#include <string>
#include <vector>

#include "failures.h"
#include "options.h"
#include "vx40_support/text.h"
#include "vx40_sim.h"

#ifndef VX40_VERSION
#define VX40_VERSION "unknown"
#endif

using namespace vx40::gateway;

namespace {

// Blocked in every thread; the main thread takes them with sigwait.
sigset_t handled_signals()
{
    // The same set serves twice: main blocks it before a thread exists, and serve waits on it.
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGINT, SIGTERM, SIGUSR1, SIGUSR2})
        sigaddset(&set, signal);
    return set;
}

// Runs the gateway until SIGINT or SIGTERM and returns the exit status. The nested block fixes the
// order of teardown: the server goes before the rack it refers to, and both go before the
// simulator is uninstalled.
int serve(const Options &options, Log &log)
{
    std::unique_ptr<vx40::sim::Simulator> simulator;
    // Tests whether the option was given, not its text: --simulate alone arrives here as an empty
    // string.
    if (options.simulate) {
        try {
            simulator = std::make_unique<vx40::sim::Simulator>(*options.simulate);
        } catch (const vx40::sim::RackError &error) {
            std::cerr << "vx40-modbus: --simulate: " << error.what() << "\n";
            return vx40::tool::kExitUsage;
        }
        // Must come before rack.start, which opens the cards.
        simulator->install();
        // A fault card of 0 means none was chosen and passes. With a rack of 2 cards, 3 is refused
        // here, before a card is opened.
        if (options.fault_card > simulator->card_count()) {
            std::cerr << "vx40-modbus: --fault-card: the rack has "
                      << simulator->card_count() << " cards\n";
            return vx40::tool::kExitUsage;
        }
    }
    int status = vx40::tool::kExitSuccess;
    {
        Rack rack(options.rack, log);
        std::string problem;
        if (!rack.start(problem)) {
            log.line(problem);
            return vx40::tool::kExitRefused;
        }
        Server server(options.server, rack, log);
        if (!server.start(problem)) {
            log.line("cannot listen: " + problem);
            status = vx40::tool::kExitRefused;
        } else {
            const sigset_t set = handled_signals();
            for (;;) {
                int signal = 0;
                // sigwait returns an error number, not -1; on failure no signal was taken, so the
                // wait is repeated.
                if (sigwait(&set, &signal) != 0)
                    continue;
                if (signal == SIGINT || signal == SIGTERM) {
                    log.line(signal == SIGINT ? "interrupted, closing the cards"
                                              : "terminated, closing the cards");
                    break;
                }
                // Without a simulator and a chosen card, SIGUSR1 and SIGUSR2 are taken and
                // dropped, so they do not end the program.
                if (simulator && options.fault_card) {
                    if (signal == SIGUSR1)
                        simulator->unplug(options.fault_card);
                    else
                        simulator->plug(options.fault_card);
                    log.line(vx40::tool::printf_string(
                        "simulated card %d %s", options.fault_card,
                        signal == SIGUSR1 ? "unplugged" : "plugged in"));
                }
            }
        }
    } // the server, then the cards' threads end; the cards are closed
    // By now the rack's destructor has closed the cards, with the simulator still installed.
    if (simulator)
        simulator->uninstall();
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    // Threads inherit the signal mask of their creator, so the signals are blocked before serve
    // starts one. Otherwise a signal could be delivered to another thread and end the process by
    // its default action.
    const sigset_t set = handled_signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // A write to a connection the peer has closed then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    // Skips the program name; with argc 0 the range is empty.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    Options options;
    try {
        options = parse_options(arguments);
    } catch (const vx40::tool::UsageError &error) {
        std::cerr << "vx40-modbus: " << error.what() << "\nTry 'vx40-modbus --help'.\n";
        return vx40::tool::kExitUsage;
    }
    if (options.help) {
        std::cout << help_text();
        return vx40::tool::kExitSuccess;
    }
    if (options.version) {
        std::cout << "vx40-modbus " << VX40_VERSION << "\n";
        return vx40::tool::kExitSuccess;
    }
    Log log(std::cerr);
    return serve(options, log);
}
