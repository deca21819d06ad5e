// What a program prints for --version: its own version, the loaded VX40
// library's and, on Linux, libusb's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx40::support {

// "1.1.0" from the word that VX40_GetVersion returns.
std::string library_version_text(uint32_t version);

// One line per component: "vx40 1.1.0", "libvx40 1.1.0", "libusb 1.0.26.11724".
std::string version_report(std::string_view program, std::string_view program_version);

} // namespace vx40::support
