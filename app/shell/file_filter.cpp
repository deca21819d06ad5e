/*
 * Converts the framework's open-file filter and default extension into the strings a QFileDialog
 * takes, by pure string work without shared state.
 */
#include "file_filter.h"

#include <QStringList>

namespace vx40::config {

QString qt_file_filter(const QString &framework_filter)
{
    const QStringList parts = framework_filter.split(QLatin1Char('|'));
    QStringList filters;
    // A closing '|' leaves an empty last part: "A|*.hex|" splits into three. Asking for a partner
    // at i + 1 drops it, so one pair is read.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        const QString patterns =
            parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' ')).simplified();
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        const QString bracketed = QLatin1Char('(') + patterns + QLatin1Char(')');
        if (description.endsWith(bracketed))
            filters.append(description);
        else
            filters.append((description + QLatin1Char(' ') + bracketed).trimmed());
    }
    return filters.join(QStringLiteral(";;"));
}

QString qt_default_suffix(const QString &default_extension)
{
    QString suffix = default_extension.trimmed();
    // "*.hex" loses '*' and then '.', giving "hex".
    while (suffix.startsWith(QLatin1Char('*')) || suffix.startsWith(QLatin1Char('.')))
        suffix.remove(0, 1);
    return suffix;
}

} // namespace vx40::config
