// Qt's own texts in French, whatever the locale: the open-file dialog and
// the edit boxes' context menu.
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

#include "config_support.h"
#include "french_texts.h"
#include "qt_platform_services.h"

using namespace vx40::config;
using namespace vx40::config::test;

namespace {

// Searches all levels below the window. isHidden is true only for a label hidden explicitly, so
// labels count even if the window itself is not on screen yet.
QStringList texts_of_labels(const QWidget &window)
{
    QStringList texts;
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (!label->isHidden())
            texts.append(label->text());
    return texts;
}

// Leaves out buttons without a text, such as those that show just an icon. The texts keep their &
// shortcut marks, so the expected strings must have them too.
QStringList texts_of_buttons(const QWidget &window)
{
    QStringList texts;
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
        if (!button->isHidden() && !button->text().isEmpty())
            texts.append(button->text());
    return texts;
}

} // namespace

// The French texts are installed once for the whole program and all tests rely on them. The first
// two tests read a real file dialog through QtPlatformServices, and the others ask Qt for its
// texts directly.
class FrenchTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once before the other tests and skips them if it fails. English is set
    // first, so that a French result can only come from install_french_texts; in the other order
    // it would undo the installed locale.
    void initTestCase()
    {
        // Whatever the user's own language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // On failure the message names the folder of the Qt translations.
        QVERIFY2(install_french_texts(*QCoreApplication::instance()), qPrintable(qt_translations_folder()));
        QCOMPARE(QLocale().language(), QLocale::French);
    }

    void the_open_file_dialog_speaks_french()
    {
        QtPlatformServices services;
        QStringList labels, buttons;
        QString title;
        // The texts are copied out while the dialog is open, because it is gone once open_file
        // returns. A failing QVERIFY in here leaves only the lambda, so the checks on the copies
        // still run.
        ModalScript script([&](QWidget &dialog) {
            QVERIFY(qobject_cast<QFileDialog *>(&dialog) != nullptr);
            title = dialog.windowTitle();
            labels = texts_of_labels(dialog);
            buttons = texts_of_buttons(dialog);
        });
        const OpenFileRequest request{QStringLiteral("Download .hex µC"), QStringLiteral("Fichiers Hex  (*.hex) | *.hex|"),
                                      QStringLiteral("*.hex"), kFileMustExist | kHideReadOnly};
        // Blocks until the dialog is closed; nullopt means that no file was chosen.
        QCOMPARE(services.open_file(nullptr, request), std::nullopt);
        QVERIFY(script.ran());
        QCOMPARE(title, QStringLiteral("Download .hex µC")); // the program's own title
        QVERIFY2(labels.contains(QStringLiteral("Voir dans :")), qPrintable(labels.join(u'|')));
        QVERIFY2(labels.contains(QStringLiteral("&Nom de fichier :")), qPrintable(labels.join(u'|')));
        QVERIFY2(labels.contains(QStringLiteral("Fichiers de type :")), qPrintable(labels.join(u'|')));
        QVERIFY2(buttons.contains(QStringLiteral("&Ouvrir")), qPrintable(buttons.join(u'|')));
        QVERIFY2(buttons.contains(QStringLiteral("Annuler")), qPrintable(buttons.join(u'|')));
        // contains compares whole entries, so each English text is written with the & exactly
        // where Qt puts it.
        for (const char *english : {"Look in:", "File &name:", "&Open", "Cancel"})
            QVERIFY(!labels.contains(QString::fromUtf8(english)) && !buttons.contains(QString::fromUtf8(english)));
    }

    // Sizes and dates of the file list in French, whatever the system's locale.
    void the_file_list_speaks_french()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QFile file(folder.filePath(QStringLiteral("essai.hex")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 3000 bytes is about 2.93 units of 1024, so the size shown needs a decimal separator,
        // which differs between French and English.
        file.write(QByteArray(3000, ':'));
        // Written out before the time is set; data still in the buffer would reach the file at
        // close and change its modification time again.
        QVERIFY(file.flush());
        const QDateTime when(QDate(2025, 1, 15), QTime(10, 30));
        QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
        file.close();

        QtPlatformServices services;
        QString size, date, kind;
        ModalScript script([&](QWidget &dialog) {
            auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
            QVERIFY(view != nullptr);
            // Looks the file up by name, since its row is not known beforehand. Gives an invalid
            // index as long as the model has not listed it.
            const auto row_of_file = [&]() -> QModelIndex {
                for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
                    const QModelIndex name = view->model()->index(row, 0, view->rootIndex());
                    if (name.data().toString() == QStringLiteral("essai.hex"))
                        return name;
                }
                return {};
            };
            qobject_cast<QFileDialog *>(&dialog)->setDirectory(folder.path());
            // The file model reads the folder in the background, so this keeps the event loop
            // running until the file appears or the wait times out.
            QTRY_VERIFY(row_of_file().isValid());
            // Looked up again and not kept from the wait, because a model index is valid only
            // until the model changes.
            const QModelIndex name = row_of_file();
            // Columns 1, 2 and 3 of Qt's file model hold the size, the type and the modification
            // date.
            size = name.siblingAtColumn(1).data().toString();
            kind = name.siblingAtColumn(2).data().toString();
            date = name.siblingAtColumn(3).data().toString();
        });
        const OpenFileRequest request{QStringLiteral("Download .hex µC"), QStringLiteral("Fichiers Hex  (*.hex) | *.hex|"),
                                      QStringLiteral("*.hex"), kFileMustExist | kHideReadOnly};
        services.open_file(nullptr, request);
        QVERIFY(script.ran());
        const QLocale french(QLocale::French, QLocale::France);
        // The expected date and size are computed with a French locale and not written out, so
        // they follow the locale data of the Qt in use.
        QCOMPARE(date, french.toString(when, QLocale::ShortFormat));
        QCOMPARE(size, french.formattedDataSize(3000));
        // Only checked for being present here; the next test checks the wording of two type names.
        QVERIFY2(!kind.isEmpty(), qPrintable(kind));
    }

    void the_file_dialogs_type_column_speaks_french()
    {
        // The third argument tells apart entries with the same source text, so it must match the
        // one Qt uses. A text without a translation comes back in English and fails the
        // comparison.
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder", "All other platforms"),
                 QStringLiteral("Dossier"));
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Drive"), QStringLiteral("Lecteur"));
        // Texts the catalogue has still come from it.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Voir dans :"));
    }

    void an_edit_boxs_context_menu_speaks_french()
    {
        QLineEdit edit(QStringLiteral("ML11-16-24"));
        // A read-only box offers no cut or paste, so the copy and select-all entries are the ones
        // to look for.
        edit.setReadOnly(true);
        // The caller owns the menu that Qt creates here, hence the unique_ptr.
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList entries;
        // Separators have no text. Of the others only the part before the tab is kept, since the
        // shortcut may follow it: "Cop&ier", a tab and "Ctrl+C" give "Cop&ier".
        for (const QAction *action : menu->actions())
            if (!action->isSeparator())
                entries.append(action->text().section(u'\t', 0, 0));
        QVERIFY2(entries.contains(QStringLiteral("Cop&ier")), qPrintable(entries.join(u'|')));
        QVERIFY2(entries.contains(QStringLiteral("Tout sélectionner")), qPrintable(entries.join(u'|')));
    }
};

// QTEST_MAIN creates the application object before the tests run, so initTestCase can rely on
// QCoreApplication::instance().
QTEST_MAIN(FrenchTest)
#include "test_french.moc"
