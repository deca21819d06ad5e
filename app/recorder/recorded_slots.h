// What the recorder reads in each slot and the traces it draws of it: the
// digital input lines (0 or 1), the eight analog input channels in the
// module's unit, a counter's value and its rate per second. Modules with
// nothing to read (outputs only, empty slots) cannot be chosen.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "cli/module_io.h"
#include "vx40.h"

namespace vx40::config {

enum class TraceFamily { Analog, Digital, Counter };

struct TraceInfo {
    QString name;         // "A E1", "G valeur", "G débit"
    TraceFamily family;
    QString unit;         // "V", "mA"; "" for lines and counts; "/s" for a rate
    std::size_t module;   // index of its module in the recording
    double low = 0, high = 1; // the module's range (analog), 0..1 (lines)
};

// The family the recorder reads in the module, or nothing to read.
std::optional<TraceFamily> family_of(const tool::SlotModule &module);

struct SlotChoice {
    tool::SlotModule module;
    std::optional<TraceFamily> family;
};

// The eight slots of the card as identification described them.
std::vector<SlotChoice> slot_choices(const ModuleInfo &info, uint8_t card);

// "A  ML11-16-24 : 16 entrées digitales optoisolées", with a note for a
// module that cannot be recorded.
QString choice_label(const SlotChoice &choice);

QChar slot_letter(uint8_t slot);

// The traces of one module, in the order of its values.
std::vector<TraceInfo> traces_of(const tool::SlotModule &module, std::size_t module_index);

// A counter's rate per second from one reading to the next, across the
// 32-bit wrap in either direction.
class CounterRate {
public:
    // Nothing for the first value, or when no time has passed.
    std::optional<double> next(double time_ms, uint32_t value);

private:
    std::optional<double> last_time_ms_;
    uint32_t last_value_ = 0;
};

} // namespace vx40::config
