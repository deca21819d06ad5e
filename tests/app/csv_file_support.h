// The lines of a CSV file the recorder wrote, for the recorder's tests.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

namespace vx40::config::test {

inline QStringList file_lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

} // namespace vx40::config::test
