#include "scan_table.h"

#include <algorithm>

#include "json_writer.h"
#include "numbers.h"
#include "readings.h"
#include "vx40_support/text.h"
#include "timestamp.h"

namespace vx40::tool {

namespace {

constexpr int kTimestampWidth = 29;

std::string slot_prefix(const SlotModule &module)
{
    return printf_string("%u%c.", unsigned{module.card}, slot_letter(module.slot));
}

} // namespace

ScanTable::ScanTable(std::vector<SlotModule> modules, RowFormat format, bool legacy, int digits)
    : modules_(std::move(modules)), format_(format), legacy_(legacy), digits_(digits)
{
    const int value_width = std::max(10, digits + 6);
    for (const SlotModule &module : modules_) {
        shapes_.push_back(reading_shape(module));
        const Reading &shape = shapes_.back();
        const std::string prefix = slot_prefix(module);
        switch (shape.kind) {
        case ReadingKind::Digital:
            for (int line = 1; line <= shape.lines; ++line)
                columns_.push_back({prefix + printf_string("E%d", line), 1});
            break;
        case ReadingKind::Analog:
            for (int channel = 1; channel <= kAnalogInputs; ++channel)
                columns_.push_back({prefix + printf_string("ch%d", channel), value_width});
            break;
        case ReadingKind::Counter:
            columns_.push_back({prefix + "value", 10});
            columns_.push_back({prefix + "irq", 4});
            break;
        }
    }
    for (Column &column : columns_)
        column.width = std::max(column.width, static_cast<int>(column.name.size()));
}

std::vector<std::string> ScanTable::values_of(const Reading &reading) const
{
    std::vector<std::string> values;
    switch (reading.kind) {
    case ReadingKind::Digital:
        for (int line = 1; line <= reading.lines; ++line)
            values.push_back((reading.word >> (line - 1)) & 1 ? "1" : "0");
        break;
    case ReadingKind::Analog:
        for (int channel = 0; channel < kAnalogInputs; ++channel)
            values.push_back(format_digits(
                reading.scale->value_of(reading.codes[static_cast<std::size_t>(channel)]), digits_));
        break;
    case ReadingKind::Counter:
        values.push_back(std::to_string(reading.value));
        values.push_back(printf_string(format_ == RowFormat::Csv ? "%u" : "0x%02X",
                                       unsigned{reading.interrupt_state}));
        break;
    }
    return values;
}

std::string ScanTable::header() const
{
    if (format_ == RowFormat::Json)
        return {};
    if (legacy_)
        return format_ == RowFormat::Csv ? csv_header(shapes_[0]) : watch_header(shapes_[0], digits_);
    std::string header = format_ == RowFormat::Csv ? "time" : printf_string("%-*s", kTimestampWidth, "time");
    for (const Column &column : columns_)
        header += format_ == RowFormat::Csv ? "," + column.name
                                            : printf_string("  %*s", column.width, column.name.c_str());
    return header;
}

std::string ScanTable::row(std::chrono::system_clock::time_point time,
                           const std::vector<Reading> &readings) const
{
    if (format_ == RowFormat::Json) {
        JsonWriter json;
        json.begin_object().key("time").value(format_timestamp(time)).key("readings").begin_array();
        for (std::size_t i = 0; i < readings.size(); ++i) {
            const SlotModule &module = modules_[i];
            json.begin_object()
                .key("card").value(module.card)
                .key("slot").value(std::string(1, slot_letter(module.slot)))
                .key("model").value(module.model);
            reading_json(json, readings[i]);
            json.end_object();
        }
        json.end_array().end_object();
        return json.text();
    }
    if (legacy_)
        return format_ == RowFormat::Csv ? csv_row(time, readings[0], digits_)
                                         : watch_row(time, readings[0], digits_);
    std::string row = format_timestamp(time);
    std::size_t column = 0;
    for (const Reading &reading : readings)
        for (const std::string &value : values_of(reading)) {
            row += format_ == RowFormat::Csv
                       ? "," + value
                       : printf_string("  %*s", columns_[column].width, value.c_str());
            ++column;
        }
    return row;
}

std::string ScanTable::gap(std::chrono::system_clock::time_point time) const
{
    switch (format_) {
    case RowFormat::Json: {
        JsonWriter json;
        json.begin_object().key("time").value(format_timestamp(time)).key("gap").value(true).end_object();
        return json.text();
    }
    case RowFormat::Csv: {
        const std::string header_text = header();
        const auto commas = std::count(header_text.begin(), header_text.end(), ',');
        return format_timestamp(time) + std::string(static_cast<std::size_t>(commas), ',');
    }
    case RowFormat::Text:
        break;
    }
    return format_timestamp(time) + "  (no reading)";
}

} // namespace vx40::tool
