/*
 * Writes readings as CSV text, leaving columns and number format to a ScanTable built afresh from
 * the modules for each line. write() sends the header ahead of the first row through put(), which
 * closes the file on a failed or short write. The modules must stay the same while a file is open,
 * since the header is not repeated.
 */
#include "csv_recording.h"

#include "cli/scan_table.h"

namespace vx40::config {

namespace {

// The tool's own table, with its default six significant digits.
constexpr int kDigits = 6;

tool::ScanTable table_of(const std::vector<tool::SlotModule> &modules)
{
    return tool::ScanTable(modules, tool::RowFormat::Csv, modules.size() == 1, kDigits);
}

} // namespace

std::string csv_header_of(const std::vector<tool::SlotModule> &modules, const std::vector<tool::Reading> &)
{
    return table_of(modules).header();
}

std::string csv_row_of(std::chrono::system_clock::time_point time, const std::vector<tool::SlotModule> &modules,
                       const std::vector<tool::Reading> &readings)
{
    if (readings.empty())
        return {};
    return table_of(modules).row(time, readings);
}

bool CsvRecording::open(const QString &path)
{
    // QFile does not take a new name while it is open, so the old file is closed first.
    close();
    file_.setFileName(path);
    rows_ = 0;
    return file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
}

bool CsvRecording::put(const std::string &line)
{
    const std::string text = line + "\n";
    if (file_.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()))
        return true;
    close();
    return false;
}

bool CsvRecording::write(std::chrono::system_clock::time_point time, const std::vector<tool::SlotModule> &modules,
                         const std::vector<tool::Reading> &readings)
{
    if (!is_open())
        return false;
    if (rows_ == 0 && !put(csv_header_of(modules, readings)))
        return false;
    if (!put(csv_row_of(time, modules, readings)))
        return false;
    // Reached once the row is written whole; close() leaves the count readable and open() resets
    // it.
    ++rows_;
    return true;
}

void CsvRecording::close()
{
    if (file_.isOpen())
        file_.close();
}

} // namespace vx40::config
