/*
 * Makes French the default locale and installs two translators: Qt's own catalogue and a small
 * built-in table that fills its gaps.
 */
#include "french_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace vx40::config {

namespace {

// The few texts of Qt 6 that its French catalogue lacks: the kinds of
// entries in the file dialog's "Type" column.
class MissingQtTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;

    // A translator without a loaded catalogue counts as empty, and installTranslator returns false
    // for an empty one; the texts here are in the code.
    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // A null string means "no translation", so Qt goes on to the next translator and finally
        // to the source text.
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const struct {
            const char *english, *french;
        } texts[] = {{"Drive", "Lecteur"},        {"Folder", "Dossier"},   {"File Folder", "Dossier de fichiers"},
                     {"Shortcut", "Raccourci"}, {"Alias", "Alias"},      {"Unknown", "Inconnu"}};
        for (const auto &text : texts)
            if (qstrcmp(source, text.english) == 0)
                return QString::fromUtf8(text.french);
        return {};
    }
};

} // namespace

QString qt_translations_folder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool install_french_texts(QCoreApplication &application)
{
    const QLocale french(QLocale::French, QLocale::France);
    QLocale::setDefault(french);
    auto *translator = new QTranslator(&application); // lives as long as the application
    if (!translator->load(french, QStringLiteral("qtbase"), QStringLiteral("_"), qt_translations_folder())) {
        delete translator;
        return false;
    }
    // Qt asks the translator installed last first. The catalogue therefore has to follow this one,
    // which then answers only where the catalogue has nothing.
    QCoreApplication::installTranslator(new MissingQtTexts(&application));
    return QCoreApplication::installTranslator(translator);
}

} // namespace vx40::config
