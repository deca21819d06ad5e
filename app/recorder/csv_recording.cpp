#include "csv_recording.h"

#include "cli/readings.h"
#include "recorded_slots.h"

namespace vx40::config {

namespace {

// The columns of a `vx40 watch --csv` line after its time stamp (neither
// the time stamp nor the column names hold a comma).
std::string after_time(const std::string &line)
{
    const auto comma = line.find(',');
    return comma == std::string::npos ? std::string() : line.substr(comma);
}

} // namespace

std::string csv_header_of(const std::vector<tool::SlotModule> &modules, const std::vector<tool::Reading> &readings)
{
    if (readings.size() == 1)
        return tool::csv_header(readings.front());
    std::string header = "time";
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const std::string prefix = std::string(1, static_cast<char>(slot_letter(modules[i].slot).unicode())) + "_";
        const std::string names = after_time(tool::csv_header(readings[i]));
        // ",word,E1" becomes ",B_word,B_E1".
        for (std::size_t at = 0; at < names.size(); ++at) {
            header += names[at];
            if (names[at] == ',')
                header += prefix;
        }
    }
    return header;
}

std::string csv_row_of(std::chrono::system_clock::time_point time, const std::vector<tool::Reading> &readings)
{
    if (readings.empty())
        return {};
    std::string row = tool::csv_row(time, readings.front());
    for (std::size_t i = 1; i < readings.size(); ++i)
        row += after_time(tool::csv_row(time, readings[i]));
    return row;
}

bool CsvRecording::open(const QString &path)
{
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
    if (!put(csv_row_of(time, readings)))
        return false;
    ++rows_;
    return true;
}

void CsvRecording::close()
{
    if (file_.isOpen())
        file_.close();
}

} // namespace vx40::config
