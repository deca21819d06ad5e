// The real platform services on Qt (and ALSA for the beep).
#pragma once

#include "platform_services.h"

class QFileDialog;

namespace vx40::config {

// Qt's open-file dialog as the program shows it: title, filter, default
// extension, flags, and its file list in French.
void prepare_open_file_dialog(QFileDialog &dialog, const OpenFileRequest &request);

class QtPlatformServices final : public PlatformServices {
public:
    void message_box(QWidget *owner, const QString &text, MessageIcon icon) override;
    std::optional<QString> open_file(QWidget *owner, const OpenFileRequest &request) override;
    bool shell_open(const QString &target) override;
    void beep(unsigned frequency_hz, unsigned duration_ms) override;
};

} // namespace vx40::config
