// CPU share of vx40-config's digital test window while it polls an ML14 of
// the simulated card on its 10 ms window timer: the program's own window
// code, Qt timers and the real library, drawn offscreen.
#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "cpu_time.h"
#include "digital_test_dialog.h"
#include "qt_platform_services.h"
#include "test_dispatch.h"
#include "vx40.h"
#include "vx40_sim.h"

using namespace vx40::config;

// Opens the simulated card, runs the test window modally for the seconds given as the first
// argument (10 without one), and sets the CPU time spent inside run_modal against the wall time of
// the same span. The number of polls comes afterwards from the simulator's log, so the window
// needs no counter.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    vx40::sim::Simulator simulator("ML14-5");
    simulator.install();
    uint8_t count = 0;
    ModuleInfo info{};
    if (VX40_OpenDevices(&count) == 0 || VX40_GetInfosModule(1, 0, &info) == 0) {
        std::fprintf(stderr, "config_poll: the simulated card did not open\n");
        return 1;
    }

    QtPlatformServices services;
    QtWindowTimers timers;
    Environment environment{services, timers};
    DigitalTestDialog window(environment, nullptr);
    window.module = module_under_test(1, 1, info);
    // Must be set up before run_modal, which blocks until the dialog ends; the timer fires in the
    // event loop running there.
    QTimer::singleShot(seconds * 1000, &window, [&window] { window.end_dialog(IDOK); });

    // Whatever opening the card has logged is dropped, so the count below covers the window's own
    // transfers.
    simulator.clear_exchanges();
    const auto wall_start = std::chrono::steady_clock::now();
    const double cpu_start = cpu_seconds();
    window.run_modal();
    const double cpu = cpu_seconds() - cpu_start;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();

    std::size_t polls = 0;
    // A poll is counted by its bulk read alone; counting the request's write too would double the
    // figure.
    for (const auto &exchange : simulator.exchanges())
        polls += exchange.kind == vx40::sim::Exchange::Kind::BulkRead ? 1 : 0;
    std::printf("polled an ML14 %zu times in %.2f s (%.1f per second)\n", polls, wall, polls / wall);
    std::printf("CPU time %.3f s: %.2f %% of one core\n", cpu, 100.0 * cpu / wall);
    VX40_CloseAll();
    return 0;
}
