// One recording: the chosen modules of a card, read together at each
// tick, their traces kept for the time window, and the CSV file they go to
// while one is open. Reading stops at the first module that does not
// answer; that tick keeps nothing, and the caller tries again later.
#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "csv_recording.h"
#include "recorded_slots.h"
#include "trace_buffer.h"

namespace vx40::config {

class Recording {
public:
    // Reads a module's inputs; throws tool::RefusedError when it cannot.
    using Reader = std::function<tool::Reading(const tool::SlotModule &)>;

    explicit Recording(std::vector<tool::SlotModule> modules, Reader reader = tool::read_module);

    const std::vector<tool::SlotModule> &modules() const { return modules_; }
    const std::vector<TraceInfo> &traces() const { return traces_; }
    const TraceBuffer &buffer(std::size_t trace) const { return buffers_[trace]; }
    void set_window(double window_ms);

    enum class Outcome { Read, NoAnswer, FileFailed };
    // One reading of every module. FileFailed: the readings were kept but
    // the CSV file could not take them and is closed.
    Outcome read(std::chrono::system_clock::time_point now);
    std::size_t reads() const { return reads_; }
    // Why the last NoAnswer: the module and the library's error, for engineers.
    const std::string &last_failure() const { return last_failure_; }

    bool record_to(const QString &path) { return csv_.open(path); }
    void stop_recording() { csv_.close(); }
    const CsvRecording &csv() const { return csv_; }

private:
    void keep(double time_ms, const std::vector<tool::Reading> &readings);

    std::vector<tool::SlotModule> modules_;
    Reader reader_;
    std::vector<TraceInfo> traces_;
    std::vector<TraceBuffer> buffers_;
    std::vector<CounterRate> rates_; // one per module, used by counters
    CsvRecording csv_;
    std::size_t reads_ = 0;
    std::string last_failure_;
};

// Milliseconds since the epoch, the charts' time axis.
double epoch_ms(std::chrono::system_clock::time_point time);

} // namespace vx40::config
