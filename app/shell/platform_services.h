// The platform services that block or reach outside the program: message
// boxes, the open-file dialog, the shell's "open", the beep. The program
// uses QtPlatformServices; tests put a recorder in their place.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace vx40::config {

enum class MessageIcon { None, Warning };

struct OpenFileRequest {
    QString title;
    QString filter;            // the framework's form, "Description|pattern|"
    QString default_extension; // "*.hex"
    uint32_t flags = 0;        // OFN_ bits, e.g. 0x1000 = the file must exist
    bool save = false;         // a file to write (the Save As form), not one to open
};

inline constexpr uint32_t kFileMustExist = 0x1000;
inline constexpr uint32_t kHideReadOnly = 0x0004;
inline constexpr uint32_t kOverwritePrompt = 0x0002;

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // A modal message box with an OK button; returns when it is closed.
    virtual void message_box(QWidget *owner, const QString &text, MessageIcon icon) = 0;
    // The chosen path, or nothing when cancelled.
    virtual std::optional<QString> open_file(QWidget *owner, const OpenFileRequest &request) = 0;
    // Hands a URL or mailto link to the desktop's handler; false when none took it.
    virtual bool shell_open(const QString &target) = 0;
    // Sounds the tone for that long (or waits that long without sound) and returns after it.
    virtual void beep(unsigned frequency_hz, unsigned duration_ms) = 0;
};

} // namespace vx40::config
