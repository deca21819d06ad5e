// A CSV file of readings with the header and rows of `vx40 watch --csv` for
// the same slots: for one slot those of its single-slot form; for several,
// one time column and then a column per line or channel ("1B.ch1").
// Each row is flushed as it is written, so a file keeps every reading taken
// before the program stops, however it stops.
#pragma once

#include <QFile>
#include <QString>

#include <chrono>
#include <string>
#include <vector>

#include "cli/module_io.h"

namespace vx40::config {

std::string csv_header_of(const std::vector<tool::SlotModule> &modules, const std::vector<tool::Reading> &readings);
std::string csv_row_of(std::chrono::system_clock::time_point time, const std::vector<tool::SlotModule> &modules,
                       const std::vector<tool::Reading> &readings);

class CsvRecording {
public:
    // Creates or empties the file; false when it cannot be written.
    bool open(const QString &path);
    // The header goes before the first row. False when the write failed;
    // the file is then closed.
    bool write(std::chrono::system_clock::time_point time, const std::vector<tool::SlotModule> &modules,
               const std::vector<tool::Reading> &readings);
    void close();

    bool is_open() const { return file_.isOpen(); }
    QString path() const { return file_.fileName(); }
    std::size_t rows() const { return rows_; }

private:
    bool put(const std::string &line);

    QFile file_;
    std::size_t rows_ = 0;
};

} // namespace vx40::config
