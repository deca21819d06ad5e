/*
 * Reads the chosen modules as one tick and spreads the values over one buffer per trace. The
 * constructor lays out traces_ and buffers_ in parallel; read() collects the readings, keep()
 * distributes them by position, and an open CSV file gets the same readings. A refused module
 * leaves buffers and file untouched.
 */
#include "recording.h"

#include "cli/failures.h"

namespace vx40::config {

double epoch_ms(std::chrono::system_clock::time_point time)
{
    return std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
}

// rates_ is sized from the member modules_, initialised first by declaration order; the parameter
// has already been moved from.
Recording::Recording(std::vector<tool::SlotModule> modules, Reader reader)
    : modules_(std::move(modules)), reader_(std::move(reader)), rates_(modules_.size())
{
    for (std::size_t i = 0; i < modules_.size(); ++i)
        for (TraceInfo &trace : traces_of(modules_[i], i))
            traces_.push_back(std::move(trace));
    buffers_.resize(traces_.size());
}

void Recording::set_window(double window_ms)
{
    for (TraceBuffer &buffer : buffers_)
        buffer.set_window(window_ms);
}

Recording::Outcome Recording::read(std::chrono::system_clock::time_point now)
{
    std::vector<tool::Reading> readings;
    readings.reserve(modules_.size());
    try {
        for (const tool::SlotModule &module : modules_)
            readings.push_back(reader_(module));
    } catch (const tool::RefusedError &error) {
        last_failure_ = error.what();
        return Outcome::NoAnswer;
    }
    ++reads_;
    // Kept before the file is written, so a failed write does not cost the charts this tick.
    keep(epoch_ms(now), readings);
    if (csv_.is_open() && !csv_.write(now, modules_, readings))
        return Outcome::FileFailed;
    return Outcome::Read;
}

void Recording::keep(double time_ms, const std::vector<tool::Reading> &readings)
{
    // Runs on across modules and must advance exactly as traces_of() lists them: 16 lines take 0
    // to 15, and a counter after them 16 and 17.
    std::size_t trace = 0;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const tool::Reading &reading = readings[i];
        switch (reading.kind) {
        case tool::ReadingKind::Digital:
            for (int line = 0; line < reading.lines; ++line)
                buffers_[trace++].append(time_ms, (reading.word >> line) & 1);
            break;
        case tool::ReadingKind::Analog:
            for (uint16_t code : reading.codes)
                buffers_[trace++].append(time_ms, reading.scale->value_of(code));
            break;
        case tool::ReadingKind::Counter: {
            buffers_[trace++].append(time_ms, reading.value);
            if (const auto rate = rates_[i].next(time_ms, reading.value))
                buffers_[trace].append(time_ms, *rate);
            // Advances even without a rate, or later modules would fill the wrong buffers.
            ++trace;
            break;
        }
        }
    }
}

} // namespace vx40::config
