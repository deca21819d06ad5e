// Qt's own texts in French (the open-file dialog, the edit boxes' context
// menu, the buttons of message boxes), whatever the user's locale: the
// program speaks French throughout.
#pragma once

#include <QString>

class QCoreApplication;

namespace vx40::config {

// Loads Qt's French catalogue (Debian: qt6-translations-l10n) into the
// application and makes French the default locale. Returns false when the
// catalogue is missing; Qt's texts then stay English.
bool install_french_texts(QCoreApplication &application);

// Where Qt's catalogues are looked for.
QString qt_translations_folder();

} // namespace vx40::config
