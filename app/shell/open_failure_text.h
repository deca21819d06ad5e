// Why no card opened, as the library tells it (VX40_LastOpenFailure): a
// paragraph in French that the fixed message of the main window gains when
// the platform's driver found a card but could not open it.
#pragma once

#include <QString>

#include <cstdint>

namespace vx40::config {

// The paragraph for a system code and a device node; empty without both.
QString open_failure_paragraph(uint32_t system_code, const QString &device);

// `message`, followed by the paragraph of the calling thread's latest
// VX40_OpenDevices when it names a device and a reason.
QString with_open_failure(const char *message);

} // namespace vx40::config
