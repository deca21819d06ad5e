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

#include "bare_card.h"
#include "interleaved.h"
#include "vx40.h"
#include "vx40_sim.h"

namespace {

// Times library calls against hand-built transfers that take the same driver path, so the
// difference is the library's own work. main installs the forwarding driver, opens the card, which
// gives the seam its handle, and captures one frame for the bare cycle; the bare functions work
// only after these steps. The slot numbers in the calls follow the order of this list: ML11 is 1,
// ML13 2, MR21 3, MR24 4, ML12 5, ML15 6, ML14 7 and MR23 8.
constexpr const char *kRack = "ML11-16-24,ML13-24,MR21-20,MR24-10,ML12-16-24,ML15-16-24,ML14-5,MR23";

// The driver installed in the library: it forwards to the simulator and
// keeps the handle that the library opened, so that the bare calls reach the
// same card through the same driver code as the library's.
struct Seam {
    // The simulator's own functions; `installed` holds the wrappers that end up calling them, so
    // this must be filled before the library opens anything.
    VX40_Driver simulated{};
    VX40_Driver installed{};
    // Stays 0 until the library has opened the first card.
    uintptr_t card_handle = 0;

    // Gives the seam the shape of the `Bulk` transfer that the bare functions take. It goes
    // through `installed` and not straight to `simulated`, so the bare side pays for the same
    // forwarding step as the library.
    uint32_t operator()(uint32_t code, uint32_t pipe, uint8_t *bytes, uint32_t size,
                        uint32_t &transferred)
    {
        // The pipe number travels as a 4-byte little-endian input buffer; a pipe below 256 needs
        // only the first byte.
        const uint8_t pipe_number[4] = {static_cast<uint8_t>(pipe), 0, 0, 0};
        return installed.ioctl(installed.context, card_handle, code, pipe_number, 4, bytes, size,
                               &transferred);
    }
};

// Global because the driver's functions are lambdas without captures, as plain function pointers
// require, and have no other way to reach this state.
Seam seam;

VX40_Driver forwarding_driver()
{
    VX40_Driver driver{};
    driver.open = [](void *, const char *name) {
        const uintptr_t handle = seam.simulated.open(seam.simulated.context, name);
        // Only the first card's handle is kept. An open under another name, or one that returns 0,
        // leaves it alone.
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

// Ends the program at the first failure, since the time of a failed call would say nothing. It
// also runs inside the timed loops, on the library's side and the bare side alike, so its cost
// does not favour either.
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

// The `_once` functions do a single call with no benchmark state, the form that
// compare_interleaved needs to time its own blocks.
void library_digital_read_once()
{
    uint16_t inputs = 0;
    check(VX40_ML11_16Entrees(1, 1, &inputs), "digital read");
    benchmark::DoNotOptimize(inputs);
}

void bare_digital_read_once()
{
    uint16_t inputs = 0;
    check(vx40::bench::bare_digital_read(seam, 1, inputs), "bare digital read");
    // Keeps the decoded value in use; the bare read is an inline template, and the compiler could
    // otherwise drop the decoding and make the bare side look cheaper.
    benchmark::DoNotOptimize(inputs);
}

void bare_digital_read(benchmark::State &state)
{
    for (auto _ : state)
        bare_digital_read_once();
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

void library_analog_read_once()
{
    uint16_t codes[8];
    check(VX40_MR21_Entrees(1, 3, codes), "analog read");
    benchmark::DoNotOptimize(codes);
}

void bare_analog_read_once()
{
    uint16_t codes[8];
    check(vx40::bench::bare_analog_read(seam, 3, codes), "bare analog read");
    benchmark::DoNotOptimize(codes);
}

void bare_analog_read(benchmark::State &state)
{
    for (auto _ : state)
        bare_analog_read_once();
}

// Three read requests and nine output records, sent, answered and read out.
void queue_twelve_records()
{
    // The chain has to add twelve records, because capture_frame expects 12 * 5 bytes and a
    // terminator, 61 in all. Slots 5 and 6 are set twice and slot 2 is both read and set; each of
    // these still counts as a record of its own.
    static const uint16_t pair[2] = {0x123, 0x456};
    check(VX40_ML11_SetRecover(1, 1) && VX40_ML13_SetRecover(1, 2) &&
              VX40_MR21_SetRecover(1, 3, 2, 7) && VX40_MR24_SetSorties(1, 4, 1, 2, pair) &&
              VX40_MR24_SetSorties(1, 4, 3, 4, pair) && VX40_ML12_Set16Sorties(1, 5, 0x8001) &&
              VX40_ML15_Set16Sorties(1, 6, 0x00FF) && VX40_ML14_SetSorties(1, 7, 0x3C) &&
              VX40_MR23_Set4Sorties(1, 8, 0x09) && VX40_ML13_SetSorties(1, 2, 0x5A) &&
              VX40_ML12_Set16Sorties(1, 5, 0x4002) && VX40_ML15_Set16Sorties(1, 6, 0xFF00),
          "frame records");
}

// Both frames are reset first, as in capture_frame, so that each round sends the same twelve
// records as the bare cycle. The Get calls come after VX40_Receive because they read out the
// answers it fetched.
void library_frame_cycle_once()
{
    uint16_t inputs16 = 0, codes[2];
    uint8_t inputs8 = 0;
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

void library_frame_cycle(benchmark::State &state)
{
    for (auto _ : state)
        library_frame_cycle_once();
}

// The records that library_frame_cycle sends, taken once from the card's
// log; the bare cycle builds their bytes and decodes the answers itself.
std::vector<vx40::bench::BareRecord> frame_records;

void bare_frame_cycle_once()
{
    // Only the slots with a read request are filled, here 1 to 3; the other entries stay
    // uninitialised and must not be read.
    uint32_t answers[8];
    check(vx40::bench::bare_frame_cycle(seam, frame_records, answers), "bare frame cycle");
    const uint16_t inputs16 = static_cast<uint16_t>(answers[0]);
    const uint8_t inputs8 = static_cast<uint8_t>(answers[1]);
    // One answer word carries two 12-bit codes, the first in the low half: 0x04560123 gives 0x123
    // and 0x456.
    const uint16_t codes[2] = {static_cast<uint16_t>(answers[2] & 0x0FFF),
                               static_cast<uint16_t>(answers[2] >> 16 & 0x0FFF)};
    benchmark::DoNotOptimize(inputs16);
    benchmark::DoNotOptimize(inputs8);
    benchmark::DoNotOptimize(codes);
}

void bare_frame_cycle(benchmark::State &state)
{
    for (auto _ : state)
        bare_frame_cycle_once();
}

// Period statistics in milliseconds over a series of call times.
struct PeriodError {
    // The errors are absolute distances from the nominal period, so early and late calls do not
    // cancel out: periods of 9 and 11 ms against 10 give a mean period of 10 but a mean error of
    // 1.
    double mean_period = 0, mean_error = 0, worst_error = 0;
};

// n times give n - 1 periods, and each adds its share to the means. With fewer than two times the
// loop does not run and the figures stay 0.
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

// A block lasts about 40 * 10 ms = 0.4 s, so the seven blocks of each kind take some 5.6 s
// together.
constexpr int kPeriodsPerBlock = 40;
constexpr int kPeriodBlocks = 7;
constexpr uint32_t kPeriodMs = 10;

// Shared by the polling callback, which appends, and the main thread, which clears, waits and
// evaluates; `times` is touched only under the mutex.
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
    // 41 times bound 40 periods. The test for equality notifies once per block, though later polls
    // go on appending until the timer is stopped.
    if (poll_times.times.size() == kPeriodsPerBlock + 1)
        poll_times.done.notify_all();
}

PeriodError polling_thread_period()
{
    {
        // Without this the times of the previous block would satisfy the wait below at once.
        std::lock_guard lock(poll_times.mutex);
        poll_times.times.clear();
    }
    check(VX40_Timer(1, note_poll, kPeriodMs), "polling thread");
    {
        std::unique_lock lock(poll_times.mutex);
        // The predicate also covers a notification sent before this thread starts to wait.
        poll_times.done.wait(lock, [] { return poll_times.times.size() > kPeriodsPerBlock; });
    }
    // Called with the mutex released: note_poll takes the same mutex, so a stop that waited for a
    // running callback could otherwise hang.
    VX40_Stop_Timer(1);
    std::lock_guard lock(poll_times.mutex);
    // Polls may have come in between the wait and the stop; cutting back to 41 times leaves the
    // same 40 periods as in the sleep loop.
    poll_times.times.resize(kPeriodsPerBlock + 1);
    return period_error(poll_times.times, kPeriodMs);
}

// The starting time is stored before the first sleep, so 40 sleeps give 41 times. sleep_for blocks
// for at least the time asked, which makes the error here the overshoot of each sleep plus the
// loop's own work.
PeriodError sleep_loop_period()
{
    std::vector<std::chrono::steady_clock::time_point> times{std::chrono::steady_clock::now()};
    for (int i = 0; i < kPeriodsPerBlock; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kPeriodMs));
        times.push_back(std::chrono::steady_clock::now());
    }
    return period_error(times, kPeriodMs);
}

// Blocks of the polling thread and of the sleep loop alternate, so that a
// busy spell of the machine falls on both; the figure is the median of the
// ratios of the mean errors of neighbouring blocks.
void print_polling_comparison()
{
    std::printf("\nPeriod of %u ms, %d blocks of %d periods each, alternating\n", kPeriodMs,
                kPeriodBlocks, kPeriodsPerBlock);
    std::vector<double> thread_errors, sleep_errors, ratios, thread_periods, sleep_periods;
    for (int block = 0; block < kPeriodBlocks; ++block) {
        PeriodError thread, sleeping;
        if (block % 2 == 0) {
            thread = polling_thread_period();
            sleeping = sleep_loop_period();
        } else {
            sleeping = sleep_loop_period();
            thread = polling_thread_period();
        }
        thread_errors.push_back(thread.mean_error);
        sleep_errors.push_back(sleeping.mean_error);
        thread_periods.push_back(thread.mean_period);
        sleep_periods.push_back(sleeping.mean_period);
        // Below 1 when the polling thread kept closer to the nominal period than the sleep loop
        // beside it.
        ratios.push_back(thread.mean_error / sleeping.mean_error);
    }
    using vx40::bench::median;
    std::printf("  polling thread   median period %.3f ms, median mean error %.3f ms\n",
                median(thread_periods), median(thread_errors));
    std::printf("  sleep loop       median period %.3f ms, median mean error %.3f ms\n",
                median(sleep_periods), median(sleep_errors));
    std::printf("  mean error, polling thread / sleep loop = %.3f (median of the block ratios)\n",
                median(ratios));
}

// Sends the twelve-record frame once through the library and keeps what reached the card, so the
// bare cycle replays the same records. Recording is switched off again at the end, which keeps the
// log from growing during the timed runs.
void capture_frame(vx40::sim::Simulator &simulator)
{
    simulator.set_recording(true);
    simulator.clear_exchanges();
    VX40_ResetWriteTrame(1);
    VX40_ResetReadTrame(1);
    queue_twelve_records();
    check(VX40_Transmit(1) && VX40_Receive(1), "frame capture");
    std::vector<uint8_t> captured_frame;
    // The last bulk write in the log wins; the check on length and final byte then confirms that
    // it is the frame.
    for (const auto &exchange : simulator.exchanges())
        if (exchange.kind == vx40::sim::Exchange::Kind::BulkWrite)
            captured_frame = exchange.bytes;
    simulator.set_recording(false);
    check(captured_frame.size() == 61 && captured_frame.back() == 0x03,
          "frame capture (61 bytes)");
    // bare_frame_cycle appends the terminator itself; the 60 bytes left make exactly twelve
    // records.
    captured_frame.pop_back();
    frame_records = vx40::bench::records_of_frame(captured_frame);
}

// Odd, so the median is the ratio of one real pair and not the average of two. Each side gets 31 *
// 2000 = 62,000 timed calls after a warm-up block.
constexpr int kComparisonBlocks = 31;
constexpr int kCallsPerBlock = 2000;

} // namespace

int main(int argc, char **argv)
{
    vx40::sim::Simulator simulator(kRack);
    simulator.set_time(1.0); // inputs stand still: every run does the same work
    // The order matters: the wrappers call through seam.simulated, and the library has to have
    // them installed before it opens the card, or the seam would never receive its handle.
    seam.simulated = simulator.driver();
    seam.installed = forwarding_driver();
    check(VX40_SetDriver(&seam.installed), "driver");
    uint8_t count = 0;
    ModuleInfo info;
    check(VX40_OpenDevices(&count) && VX40_GetInfosModule(1, 0, &info), "opening the card");
    capture_frame(simulator);

    for (auto *bench : {benchmark::RegisterBenchmark("library_digital_read", library_digital_read),
                        benchmark::RegisterBenchmark("bare_digital_read", bare_digital_read),
                        benchmark::RegisterBenchmark("library_analog_read", library_analog_read),
                        benchmark::RegisterBenchmark("bare_analog_read", bare_analog_read),
                        benchmark::RegisterBenchmark("library_frame_cycle", library_frame_cycle),
                        benchmark::RegisterBenchmark("bare_frame_cycle", bare_frame_cycle)})
        bench->Repetitions(5)->ReportAggregatesOnly(true);
    // Repetitions of the library and the bare calls alternate at random;
    // arguments may override this.
    std::vector<char *> arguments{argv[0]};
    // A writable array, since Initialize takes char ** and a string literal is const. It stands
    // ahead of the user's arguments so that theirs come later and win.
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.push_back(interleave);
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count_of_arguments = static_cast<int>(arguments.size());
    benchmark::Initialize(&count_of_arguments, arguments.data());
    benchmark::RunSpecifiedBenchmarks();

    using vx40::bench::compare_interleaved;
    struct Pair {
        const char *label;
        void (*library)();
        void (*bare)();
    };
    const Pair pairs[] = {
        {"immediate digital read", library_digital_read_once, bare_digital_read_once},
        {"analog read (8 channels)", library_analog_read_once, bare_analog_read_once},
        {"12-record frame cycle", library_frame_cycle_once, bare_frame_cycle_once},
    };
    std::printf("\nLibrary / bare driver calls (same simulated card, same work; median of the\n"
                "ratios of %d pairs of alternating blocks)\n", kComparisonBlocks);
    for (const Pair &pair : pairs) {
        const auto result = compare_interleaved(pair.library, pair.bare, kComparisonBlocks,
                                                kCallsPerBlock);
        std::printf("  %-26s %9.1f ns / %9.1f ns = %.3f\n", pair.label, result.first_ns,
                    result.second_ns, result.median_ratio);
    }

    // Runs after the call timings, so the polling thread's transfers do not fall into them.
    print_polling_comparison();

    // Closed while the forwarding driver is still installed, so the handle goes back through the
    // driver that opened it.
    VX40_CloseAll();
    VX40_SetDriver(nullptr);
    return 0;
}
