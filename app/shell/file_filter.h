// The framework's open-file filter syntax, "Description|pattern|...", in
// Qt's form.
#pragma once

#include <QString>

namespace vx40::config {

// "Fichiers Hex  (*.hex) | *.hex|" -> "Fichiers Hex  (*.hex)". Each pair
// becomes "Description (patterns)" with ';' separated patterns as blanks;
// a description that already ends in its patterns in brackets is kept as it
// is. Pairs are joined with ";;".
QString qt_file_filter(const QString &framework_filter);

// The default extension "*.hex" (or ".hex", "hex") as Qt's suffix "hex".
QString qt_default_suffix(const QString &default_extension);

} // namespace vx40::config
