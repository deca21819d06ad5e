// The pipes of an opened card, numbered as the card's Windows driver numbers
// them: pipe k is the k-th endpoint descriptor of interface 0 in its active
// alternate setting, in descriptor order.
#pragma once

#include <cstdint>
#include <vector>

struct libusb_config_descriptor;
struct libusb_interface_descriptor;

namespace vx40::platform {

inline constexpr uint8_t kCardInterface = 0;

struct Pipe {
    uint8_t address;    // endpoint address, bit 7 set for card to host
    uint8_t attributes; // bits 1..0: the transfer type
};

// The alternate setting of an interface, or nullptr when the configuration
// has none such.
const libusb_interface_descriptor *find_setting(const libusb_config_descriptor &config,
                                                uint8_t interface_number, uint8_t alternate);

std::vector<Pipe> pipes_of(const libusb_interface_descriptor &setting);

} // namespace vx40::platform
