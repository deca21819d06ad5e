/*
 * Carries out the platform services with Qt's dialogs and desktop services, and passes beeps on to
 * sound_tone. The message box and the file dialog are modal and live on the stack, so each call
 * returns only once the user has answered.
 */
#include "qt_platform_services.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

#include "beep.h"
#include "file_filter.h"
#include "file_list_texts.h"

namespace vx40::config {

namespace {

// Message boxes carry the program's name as caption, as the framework's do.
const char *const kMessageCaption = "Config";

} // namespace

void QtPlatformServices::message_box(QWidget *owner, const QString &text, MessageIcon icon)
{
    QMessageBox box(icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon,
                    QString::fromUtf8(kMessageCaption), text, QMessageBox::Ok, owner);
    box.exec();
}

void prepare_open_file_dialog(QFileDialog &dialog, const OpenFileRequest &request)
{
    dialog.setWindowTitle(request.title);
    // The dialog is the proxy's parent and deletes it along with itself.
    dialog.setProxyModel(new FileListTexts(&dialog));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // With flags 0x1004 (kFileMustExist and kHideReadOnly) only an existing file can be chosen;
    // kHideReadOnly itself is not read here.
    dialog.setFileMode((request.flags & kFileMustExist) != 0 ? QFileDialog::ExistingFile
                                                             : QFileDialog::AnyFile);
    // The sense is reversed: Qt asks before overwriting unless told not to, whereas the request
    // has to ask for the prompt.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (request.flags & kOverwritePrompt) == 0);
    dialog.setNameFilter(qt_file_filter(request.filter));
    dialog.setDefaultSuffix(qt_default_suffix(request.default_extension));
}

std::optional<QString> QtPlatformServices::open_file(QWidget *owner, const OpenFileRequest &request)
{
    QFileDialog dialog(owner);
    prepare_open_file_dialog(dialog, request);
    // An accepted dialog without a selection counts as cancelled, which also keeps constFirst off
    // an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool QtPlatformServices::shell_open(const QString &target)
{
    return QDesktopServices::openUrl(QUrl(target, QUrl::TolerantMode));
}

void QtPlatformServices::beep(unsigned frequency_hz, unsigned duration_ms)
{
    sound_tone(frequency_hz, duration_ms);
}

} // namespace vx40::config
