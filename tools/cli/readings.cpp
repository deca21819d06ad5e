#include "readings.h"

#include <algorithm>

#include "vx40_support/text.h"
#include "timestamp.h"

namespace vx40::tool {

namespace {

// The width of a time stamp, for the header of the text rows.
constexpr int kTimestampWidth = 29;

bool line_active(const Reading &reading, int line) { return (reading.word >> (line - 1)) & 1; }

std::string word_hex(const Reading &reading)
{
    return printf_string(reading.lines > 8 ? "0x%04X" : "0x%02X", unsigned{reading.word});
}

// The lines as columns E1, E2, ...; the digits right under their names.
std::string line_names(const Reading &reading)
{
    std::string names;
    for (int line = 1; line <= reading.lines; ++line)
        names += printf_string(line == 1 ? "E%d" : " E%d", line);
    return names;
}

std::string line_digits(const Reading &reading)
{
    std::string digits;
    for (int line = 1; line <= reading.lines; ++line)
        digits += printf_string(line == 1 ? "%*d" : " %*d", line < 10 ? 2 : 3,
                                line_active(reading, line) ? 1 : 0);
    return digits;
}

double channel_value(const Reading &reading, int channel)
{
    return reading.scale->value_of(reading.codes[static_cast<std::size_t>(channel)]);
}

const char *unit_of(const Reading &reading) { return unit_symbol(reading.scale->unit); }

// Wide enough for a signed value to `digits` digits with a leading "0.000".
int value_width(int digits) { return std::max(10, digits + 6); }

} // namespace

std::string format_digits(double value, int digits)
{
    std::string text = printf_string("%.*g", digits, value);
    if (text == "-0")
        text = "0";
    return text;
}

std::string module_heading(const SlotModule &module)
{
    return module.place() + ": " + module_name(module) + ", " + module.description;
}

void slot_json(JsonWriter &json, const SlotModule &module)
{
    json.key("empty").value(module.empty());
    if (!module.empty())
        json.key("known").value(!module.unknown());
    if (module.unknown())
        json.key("model").value(nullptr);
    else
        json.key("model").value(module.model).key("description").value(module.description);
    if (module.reported)
        json.key("type").value(module.module_type)
            .key("channel_code").value(module.channel_code)
            .key("range_code").value(module.range_code);
}

std::string reading_text(const Reading &reading, int digits)
{
    switch (reading.kind) {
    case ReadingKind::Digital:
        return "inputs " + word_hex(reading) + "\n" + line_names(reading) + "\n" +
               line_digits(reading) + "\n";
    case ReadingKind::Analog: {
        std::string text;
        for (int channel = 0; channel < kAnalogInputs; ++channel)
            text += printf_string("E%d  %4u  %s %s\n", channel + 1,
                                  unsigned{reading.codes[static_cast<std::size_t>(channel)]},
                                  format_digits(channel_value(reading, channel), digits).c_str(),
                                  unit_of(reading));
        return text;
    }
    case ReadingKind::Counter:
        return printf_string("value %u (0x%08X)\ninterrupt state 0x%02X\n", reading.value,
                             reading.value, unsigned{reading.interrupt_state});
    }
    return {};
}

void reading_json(JsonWriter &json, const Reading &reading)
{
    switch (reading.kind) {
    case ReadingKind::Digital:
        json.key("kind").value("digital").key("word").value(reading.word).key("lines").begin_array();
        for (int line = 1; line <= reading.lines; ++line)
            json.value(line_active(reading, line) ? 1 : 0);
        json.end_array();
        return;
    case ReadingKind::Analog:
        json.key("kind").value("analog").key("unit").value(unit_of(reading)).key("channels").begin_array();
        for (int channel = 0; channel < kAnalogInputs; ++channel)
            json.begin_object()
                .key("channel").value(channel + 1)
                .key("code").value(reading.codes[static_cast<std::size_t>(channel)])
                .key("value").value(channel_value(reading, channel))
                .end_object();
        json.end_array();
        return;
    case ReadingKind::Counter:
        json.key("kind").value("counter").key("value").value(reading.value)
            .key("irq").value(reading.interrupt_state);
        return;
    }
}

std::string watch_header(const Reading &reading, int digits)
{
    std::string header = printf_string("%-*s", kTimestampWidth, "time");
    switch (reading.kind) {
    case ReadingKind::Digital:
        return header + printf_string("  %-*s  ", reading.lines > 8 ? 6 : 4, "word") +
               line_names(reading);
    case ReadingKind::Analog:
        for (int channel = 1; channel <= kAnalogInputs; ++channel)
            header += printf_string("  %*s", value_width(digits),
                                    printf_string("E%d %s", channel, unit_of(reading)).c_str());
        return header;
    case ReadingKind::Counter:
        return header + printf_string("  %10s  irq", "value");
    }
    return header;
}

std::string watch_row(std::chrono::system_clock::time_point time, const Reading &reading,
                      int digits)
{
    std::string row = format_timestamp(time);
    switch (reading.kind) {
    case ReadingKind::Digital:
        return row + "  " + word_hex(reading) + "  " + line_digits(reading);
    case ReadingKind::Analog:
        for (int channel = 0; channel < kAnalogInputs; ++channel)
            row += printf_string("  %*s", value_width(digits),
                                 format_digits(channel_value(reading, channel), digits).c_str());
        return row;
    case ReadingKind::Counter:
        return row + printf_string("  %10u  0x%02X", reading.value, unsigned{reading.interrupt_state});
    }
    return row;
}

std::string csv_header(const Reading &reading)
{
    std::string header = "time";
    switch (reading.kind) {
    case ReadingKind::Digital:
        header += ",word";
        for (int line = 1; line <= reading.lines; ++line)
            header += printf_string(",E%d", line);
        return header;
    case ReadingKind::Analog:
        for (int channel = 1; channel <= kAnalogInputs; ++channel)
            header += printf_string(",E%d_code,E%d_%s", channel, channel, unit_of(reading));
        return header;
    case ReadingKind::Counter:
        return header + ",value,irq";
    }
    return header;
}

std::string csv_row(std::chrono::system_clock::time_point time, const Reading &reading,
                    int digits)
{
    std::string row = format_timestamp(time);
    switch (reading.kind) {
    case ReadingKind::Digital:
        row += printf_string(",%u", unsigned{reading.word});
        for (int line = 1; line <= reading.lines; ++line)
            row += line_active(reading, line) ? ",1" : ",0";
        return row;
    case ReadingKind::Analog:
        for (int channel = 0; channel < kAnalogInputs; ++channel)
            row += printf_string(",%u,%s", unsigned{reading.codes[static_cast<std::size_t>(channel)]},
                                 format_digits(channel_value(reading, channel), digits).c_str());
        return row;
    case ReadingKind::Counter:
        return row + printf_string(",%u,%u", reading.value, unsigned{reading.interrupt_state});
    }
    return row;
}

} // namespace vx40::tool
