// What the library costs on top of the driver calls it makes, on one
// simulated card: an immediate digital read, an analog read and a 12-record
// frame cycle, each through the library and as the same driver calls made
// directly; then the polling thread's period against a plain sleep loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vx40.h"
#include "vx40_sim.h"

namespace {

constexpr const char *kRack = "ML11-16-24,ML13-24,MR21-20,MR24-10,ML12-16-24,ML15-16-24,ML14-5,MR23";

// The driver installed in the library: it forwards to the simulator and
// keeps the handle that the library opened, so that the bare calls reach the
// same card through the same driver code as the library's.
struct Seam {
    VX40_Driver simulated{};
    VX40_Driver installed{};
    uintptr_t card_handle = 0;

    uint32_t bulk(uint32_t code, uint32_t pipe, uint8_t *bytes, uint32_t size)
    {
        const uint8_t pipe_number[4] = {static_cast<uint8_t>(pipe), 0, 0, 0};
        uint32_t transferred = 0;
        return installed.ioctl(installed.context, card_handle, code, pipe_number, 4, bytes, size,
                               &transferred);
    }
};

Seam seam;

VX40_Driver forwarding_driver()
{
    VX40_Driver driver{};
    driver.open = [](void *, const char *name) {
        const uintptr_t handle = seam.simulated.open(seam.simulated.context, name);
        if (handle != 0 && std::strcmp(name, "\\\\.\\Ezusb-0") == 0)
            seam.card_handle = handle;
        return handle;
    };
    driver.ioctl = [](void *, uintptr_t handle, uint32_t code, const void *in, uint32_t in_size,
                      void *out, uint32_t out_size, uint32_t *transferred) {
        return seam.simulated.ioctl(seam.simulated.context, handle, code, in, in_size, out,
                                    out_size, transferred);
    };
    driver.close = [](void *, uintptr_t handle) {
        return seam.simulated.close(seam.simulated.context, handle);
    };
    return driver;
}

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "vx40_bench: %s failed (0x%08X)\n", what,
                     static_cast<unsigned>(VX40_errors()));
        std::exit(1);
    }
}

// Immediate digital read of slot A.
void library_digital_read(benchmark::State &state)
{
    uint16_t inputs = 0;
    for (auto _ : state) {
        check(VX40_ML11_16Entrees(1, 1, &inputs), "digital read");
        benchmark::DoNotOptimize(inputs);
    }
}

void bare_digital_read(benchmark::State &state)
{
    uint8_t request[5] = {0x81, 0, 0, 0, 0};
    uint8_t answer[5];
    for (auto _ : state) {
        check(seam.bulk(VX40_IOCTL_BULK_WRITE, 2, request, 5) == 0 &&
                  seam.bulk(VX40_IOCTL_BULK_READ, 4, answer, 5) == 0,
              "bare digital read");
        benchmark::DoNotOptimize(answer);
    }
}

// All eight channels of the MR21 in slot C.
void library_analog_read(benchmark::State &state)
{
    uint16_t codes[8];
    for (auto _ : state) {
        check(VX40_MR21_Entrees(1, 3, codes), "analog read");
        benchmark::DoNotOptimize(codes);
    }
}

void bare_analog_read(benchmark::State &state)
{
    uint8_t request[1] = {0xA1};
    uint8_t answer[17];
    for (auto _ : state) {
        check(seam.bulk(VX40_IOCTL_BULK_WRITE, 2, request, 1) == 0 &&
                  seam.bulk(VX40_IOCTL_BULK_READ, 4, answer, 17) == 0,
              "bare analog read");
        benchmark::DoNotOptimize(answer);
    }
}

// Three read requests and nine output records, sent, answered and read out.
void queue_twelve_records()
{
    static const uint16_t pair[2] = {0x123, 0x456};
    check(VX40_ML11_SetRecover(1, 1) && VX40_ML13_SetRecover(1, 2) &&
              VX40_MR21_SetRecover(1, 3, 2, 7) && VX40_MR24_SetSorties(1, 4, 1, 2, pair) &&
              VX40_MR24_SetSorties(1, 4, 3, 4, pair) && VX40_ML12_Set16Sorties(1, 5, 0x8001) &&
              VX40_ML15_Set16Sorties(1, 6, 0x00FF) && VX40_ML14_SetSorties(1, 7, 0x3C) &&
              VX40_MR23_Set4Sorties(1, 8, 0x09) && VX40_ML13_SetSorties(1, 2, 0x5A) &&
              VX40_ML12_Set16Sorties(1, 5, 0x4002) && VX40_ML15_Set16Sorties(1, 6, 0xFF00),
          "frame records");
}

void library_frame_cycle(benchmark::State &state)
{
    uint16_t inputs16 = 0, codes[2];
    uint8_t inputs8 = 0;
    for (auto _ : state) {
        VX40_ResetWriteTrame(1);
        VX40_ResetReadTrame(1);
        queue_twelve_records();
        check(VX40_Transmit(1) && VX40_Receive(1), "frame transfer");
        check(VX40_ML11_Get16Entrees(1, 1, &inputs16) && VX40_ML13_GetEntrees(1, 2, &inputs8) &&
                  VX40_MR21_GetEntrees(1, 3, codes),
              "frame answers");
        benchmark::DoNotOptimize(inputs16);
        benchmark::DoNotOptimize(inputs8);
        benchmark::DoNotOptimize(codes);
    }
}

// The frame that library_frame_cycle sends, captured once from the card's log.
std::vector<uint8_t> captured_frame;

void bare_frame_cycle(benchmark::State &state)
{
    std::vector<uint8_t> frame = captured_frame;
    uint8_t answer[64];
    for (auto _ : state) {
        check(seam.bulk(VX40_IOCTL_BULK_WRITE, 2, frame.data(),
                        static_cast<uint32_t>(frame.size())) == 0 &&
                  seam.bulk(VX40_IOCTL_BULK_READ, 4, answer, sizeof answer) == 0,
              "bare frame cycle");
        benchmark::DoNotOptimize(answer);
    }
}

// Keeps the fastest repetition of each benchmark, in nanoseconds: what
// other work on the machine disturbs least.
class FastestReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> fastest_ns;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.aggregate_name == "min")
                fastest_ns[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) *
                    1e9;
        ConsoleReporter::ReportRuns(runs);
    }
};

// Period statistics in milliseconds over a series of call times.
struct PeriodError {
    double mean_period = 0, mean_error = 0, worst_error = 0;
};

PeriodError period_error(const std::vector<std::chrono::steady_clock::time_point> &times,
                         double nominal_ms)
{
    PeriodError result;
    const std::size_t periods = times.size() - 1;
    for (std::size_t i = 1; i < times.size(); ++i) {
        const double ms =
            std::chrono::duration<double, std::milli>(times[i] - times[i - 1]).count();
        result.mean_period += ms / static_cast<double>(periods);
        result.mean_error += std::abs(ms - nominal_ms) / static_cast<double>(periods);
        result.worst_error = std::max(result.worst_error, std::abs(ms - nominal_ms));
    }
    return result;
}

constexpr int kPeriods = 200;
constexpr uint32_t kPeriodMs = 10;

struct PollTimes {
    std::mutex mutex;
    std::condition_variable done;
    std::vector<std::chrono::steady_clock::time_point> times;
};
PollTimes poll_times;

void VX40_CALL note_poll(VX40_PollRecord)
{
    std::lock_guard lock(poll_times.mutex);
    poll_times.times.push_back(std::chrono::steady_clock::now());
    if (poll_times.times.size() == kPeriods + 1)
        poll_times.done.notify_all();
}

PeriodError polling_thread_period()
{
    check(VX40_Timer(1, note_poll, kPeriodMs), "polling thread");
    {
        std::unique_lock lock(poll_times.mutex);
        poll_times.done.wait(lock, [] { return poll_times.times.size() > kPeriods; });
    }
    VX40_Stop_Timer(1);
    std::lock_guard lock(poll_times.mutex);
    poll_times.times.resize(kPeriods + 1);
    return period_error(poll_times.times, kPeriodMs);
}

PeriodError sleep_loop_period()
{
    std::vector<std::chrono::steady_clock::time_point> times{std::chrono::steady_clock::now()};
    for (int i = 0; i < kPeriods; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPeriodMs));
        times.push_back(std::chrono::steady_clock::now());
    }
    return period_error(times, kPeriodMs);
}

void capture_frame(vx40::sim::Simulator &simulator)
{
    simulator.set_recording(true);
    simulator.clear_exchanges();
    VX40_ResetWriteTrame(1);
    VX40_ResetReadTrame(1);
    queue_twelve_records();
    check(VX40_Transmit(1) && VX40_Receive(1), "frame capture");
    for (const auto &exchange : simulator.exchanges())
        if (exchange.kind == vx40::sim::Exchange::Kind::BulkWrite)
            captured_frame = exchange.bytes;
    simulator.set_recording(false);
    check(captured_frame.size() == 61, "frame capture (61 bytes)");
}

} // namespace

int main(int argc, char **argv)
{
    vx40::sim::Simulator simulator(kRack);
    simulator.set_time(1.0); // inputs stand still: every run does the same work
    seam.simulated = simulator.driver();
    seam.installed = forwarding_driver();
    check(VX40_SetDriver(&seam.installed), "driver");
    uint8_t count = 0;
    ModuleInfo info;
    check(VX40_OpenDevices(&count) && VX40_GetInfosModule(1, 0, &info), "opening the card");
    capture_frame(simulator);

    const std::pair<const char *, const char *> pairs[] = {
        {"library_digital_read", "bare_digital_read"},
        {"library_analog_read", "bare_analog_read"},
        {"library_frame_cycle", "bare_frame_cycle"},
    };
    for (auto *bench : {benchmark::RegisterBenchmark("library_digital_read", library_digital_read),
                        benchmark::RegisterBenchmark("bare_digital_read", bare_digital_read),
                        benchmark::RegisterBenchmark("library_analog_read", library_analog_read),
                        benchmark::RegisterBenchmark("bare_analog_read", bare_analog_read),
                        benchmark::RegisterBenchmark("library_frame_cycle", library_frame_cycle),
                        benchmark::RegisterBenchmark("bare_frame_cycle", bare_frame_cycle)})
        bench->Repetitions(15)
            ->ComputeStatistics("min",
                                [](const std::vector<double> &times) {
                                    return *std::min_element(times.begin(), times.end());
                                })
            ->ReportAggregatesOnly(true);
    // Repetitions of the library and the bare calls alternate at random, so
    // that a slow spell of the machine hits both alike; arguments may
    // override this.
    std::vector<char *> arguments{argv[0]};
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.push_back(interleave);
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count_of_arguments = static_cast<int>(arguments.size());
    benchmark::Initialize(&count_of_arguments, arguments.data());
    FastestReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nLibrary / bare driver calls (fastest of 15 runs, same simulated card)\n");
    const char *labels[] = {"immediate digital read", "analog read (8 channels)",
                            "12-record frame cycle"};
    for (std::size_t i = 0; i < std::size(pairs); ++i) {
        const double library = reporter.fastest_ns[pairs[i].first];
        const double bare = reporter.fastest_ns[pairs[i].second];
        if (library > 0 && bare > 0)
            std::printf("  %-26s %9.1f ns / %9.1f ns = %.3f\n", labels[i], library, bare,
                        library / bare);
    }

    std::printf("\nPeriod over %d periods of %u ms\n", kPeriods, kPeriodMs);
    const PeriodError thread = polling_thread_period();
    const PeriodError sleeping = sleep_loop_period();
    for (auto [label, error] : {std::pair{"polling thread", thread}, {"sleep loop", sleeping}})
        std::printf("  %-16s mean period %.3f ms, mean error %.3f ms, worst %.3f ms\n", label,
                    error.mean_period, error.mean_error, error.worst_error);
    std::printf("  mean error, polling thread / sleep loop = %.3f\n",
                thread.mean_error / sleeping.mean_error);

    VX40_CloseAll();
    VX40_SetDriver(nullptr);
    return 0;
}
