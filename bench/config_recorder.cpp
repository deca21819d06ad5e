// CPU share and memory of vx40-config's recorder while it charts the 8
// analog channels of an MR21 and the 16 lines of an ML11 of the simulated
// card every 100 ms, drawn offscreen: the window's own code, Qt Charts and
// the real library. Arguments: the seconds to run (60), the time window
// shown (0: 10 s, 1: 1 min, 2: 10 min), and "pause" to leave the charts
// still (what the reading alone costs).
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "cpu_time.h"
#include "qt_platform_services.h"
#include "recorder_window.h"
#include "vx40.h"
#include "vx40_sim.h"

using namespace vx40::config;

namespace {

// Resident memory in MiB.
double resident_mib()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int window_index = argc > 2 ? std::clamp(std::atoi(argv[2]), 0, 2) : 0;
    vx40::sim::Simulator simulator("ML11-16-24,MR21-20");
    simulator.install();
    simulator.set_recording(false); // the log would grow for the whole run
    uint8_t count = 0;
    if (VX40_OpenDevices(&count) == 0) {
        std::fprintf(stderr, "config_recorder: the simulated card did not open\n");
        return 1;
    }

    QtPlatformServices services;
    RecorderWindow window(services, count, 1, true);
    window.findChild<QComboBox *>(QStringLiteral("time_window"))->setCurrentIndex(window_index);
    window.findChild<QListWidget *>(QStringLiteral("slot_list"))->item(1)->setCheckState(Qt::Checked);
    if (argc > 3 && std::string_view(argv[3]) == "pause")
        window.findChild<QPushButton *>(QStringLiteral("pause_button"))->setChecked(true);
    window.show();

    const auto wall_start = std::chrono::steady_clock::now();
    const double cpu_start = cpu_seconds();
    QTimer sampler;
    int sample = 0;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        ++sample;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
        std::printf("%6.0f s  resident %.1f MiB  CPU so far %.2f %% of one core\n", wall, resident_mib(),
                    100.0 * (cpu_seconds() - cpu_start) / wall);
        std::fflush(stdout);
        if (sample == 10)
            application.quit();
    });
    sampler.start(seconds * 100);
    application.exec();

    const double cpu = cpu_seconds() - cpu_start;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    const Recording *recording = window.recording();
    std::size_t points = 0;
    for (std::size_t trace = 0; recording && trace < recording->traces().size(); ++trace)
        points += recording->buffer(trace).points().size();
    std::printf("read %zu times in %.1f s (%.1f per second); %zu traces, %zu points kept\n",
                recording ? recording->reads() : 0, wall, recording ? recording->reads() / wall : 0.0,
                recording ? recording->traces().size() : 0, points);
    std::printf("CPU time %.2f s: %.2f %% of one core\n", cpu, 100.0 * cpu / wall);
    VX40_CloseAll();
    return 0;
}
