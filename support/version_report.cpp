/*
 * Builds the version text line by line, asking the loaded libraries for their versions at run
 * time. The libusb line exists only in builds that define VX40_REPORT_LIBUSB.
 */
#include "vx40_support/version_report.h"

#include "vx40.h"

#if defined(VX40_REPORT_LIBUSB)
#include <libusb.h>
#endif

namespace vx40::support {

std::string library_version_text(uint32_t version)
{
    // The low two bytes are minor and patch, and all bits above them the major: 0x00010100 gives
    // 1, 1, 0.
    return std::to_string(version >> 16) + "." + std::to_string(version >> 8 & 0xFF) + "." +
           std::to_string(version & 0xFF);
}

std::string version_report(std::string_view program, std::string_view program_version)
{
    std::string report;
    report.append(program).append(" ").append(program_version).append("\n");
    report.append("libvx40 ").append(library_version_text(VX40_GetVersion())).append("\n");
#if defined(VX40_REPORT_LIBUSB)
    const libusb_version *usb = libusb_get_version();
    report.append("libusb ")
        .append(std::to_string(usb->major) + "." + std::to_string(usb->minor) + "." +
                std::to_string(usb->micro) + "." + std::to_string(usb->nano))
        .append(usb->rc ? usb->rc : "")
        .append("\n");
#endif
    return report;
}

} // namespace vx40::support
