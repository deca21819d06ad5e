// Which USB device answers a driver device name "\\.\Ezusb-N": the N-th
// device with a card's USB id, in the order of bus number, then port path.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct libusb_context;
struct libusb_device;

namespace vx40::platform {

// The probe index N of a name "\\.\Ezusb-N", N = 0..31 written as "%d"
// writes it; nothing for any other name.
std::optional<int> probe_index(std::string_view name);

// Where a device sits. Devices compare in probe order: bus number, then the
// ports from the root hub down, then the address.
struct UsbPlace {
    uint8_t bus = 0;
    std::vector<uint8_t> ports;
    uint8_t address = 0;
    auto operator<=>(const UsbPlace &) const = default;
};

UsbPlace place_of(libusb_device *device);

// The devices with a card's USB id in probe order, each with a reference
// that the caller gives back (libusb_unref_device).
std::vector<libusb_device *> list_cards(libusb_context *context);

// The place as "usb:BUS-PORT.PORT...", the bus and the ports from the root
// hub down as lsusb -t and the kernel's device names show them ("usb:1-2.4").
std::string location_text(const UsbPlace &place);

// The index-th device (from 0) with a card's USB id, with a reference that
// the caller gives back (libusb_unref_device); nullptr when there is none.
libusb_device *find_card(libusb_context *context, int index);

// The device node that libusb opens for the device, e.g. /dev/bus/usb/001/005.
std::string device_node(libusb_device *device);

} // namespace vx40::platform
