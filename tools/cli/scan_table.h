// The rows of `vx40 watch` over several slots: one row per scan with a
// column per line or channel ("1A.E3", "1C.ch2"), as text, CSV or JSON Lines.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "module_io.h"

namespace vx40::tool {

enum class RowFormat { Text, Csv, Json };

class ScanTable {
public:
    // `legacy`: the single-slot form, whose columns keep the names of one
    // module ("E1", "word") instead of the slot's ("1A.E1").
    ScanTable(std::vector<SlotModule> modules, RowFormat format, bool legacy, int digits);

    std::string header() const; // empty for JSON Lines
    // The cards' numbers after a reconnection; the columns keep their names.
    void renumber(const std::vector<SlotModule> &modules) { modules_ = modules; }
    // The readings in the order of the modules.
    std::string row(std::chrono::system_clock::time_point time,
                    const std::vector<Reading> &readings) const;
    // A scan without readings: the time and no values.
    std::string gap(std::chrono::system_clock::time_point time) const;

private:
    struct Column {
        std::string name;
        int width;
    };
    std::vector<std::string> values_of(const Reading &reading) const;

    std::vector<SlotModule> modules_;
    std::vector<Reading> shapes_; // the kind of each module's reading, no values
    std::vector<Column> columns_;
    RowFormat format_;
    bool legacy_;
    int digits_;
};

} // namespace vx40::tool
