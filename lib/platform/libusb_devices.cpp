/*
 * Turns a probe name into an index and an index into a USB device. Devices are filtered by USB id
 * and sorted by where they sit, so an index does not depend on the order in which libusb lists
 * them. The device pointers returned carry a libusb reference of their own, which outlives the
 * listing they came from.
 */
#include "libusb_devices.h"

#include <libusb.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "usb_ids.h"

namespace vx40::platform {

namespace {

constexpr std::string_view kDevicePrefix = "\\\\.\\Ezusb-";
constexpr int kProbeCount = 32;
// USB allows at most seven tiers below the root hub.
constexpr int kMaxPortDepth = 7;

bool is_card(libusb_device *device)
{
    libusb_device_descriptor descriptor{};
    return libusb_get_device_descriptor(device, &descriptor) == LIBUSB_SUCCESS &&
           is_card_usb_id(descriptor.idVendor, descriptor.idProduct);
}

} // namespace

std::optional<int> probe_index(std::string_view name)
{
    if (!name.starts_with(kDevicePrefix))
        return std::nullopt;
    name.remove_prefix(kDevicePrefix.size());
    // "%d" writes no sign and no leading zero.
    if (name.empty() || name.size() > 2 || (name.size() == 2 && name[0] == '0'))
        return std::nullopt;
    // At most two characters are left here, so the value stays below 100 and cannot overflow: "31"
    // gives 3 * 10 + 1 = 31, while "32" passes the digit check and fails the range check.
    int index = 0;
    for (char digit : name) {
        if (digit < '0' || digit > '9')
            return std::nullopt;
        index = index * 10 + (digit - '0');
    }
    return index < kProbeCount ? std::optional<int>(index) : std::nullopt;
}

UsbPlace place_of(libusb_device *device)
{
    std::array<uint8_t, kMaxPortDepth> ports{};
    const int depth = libusb_get_port_numbers(device, ports.data(), kMaxPortDepth);
    UsbPlace place;
    place.bus = libusb_get_bus_number(device);
    // A negative depth is a libusb error and counts as no ports; without the clamp the range would
    // end before it begins.
    place.ports.assign(ports.begin(), ports.begin() + std::max(depth, 0));
    place.address = libusb_get_device_address(device);
    return place;
}

std::string location_text(const UsbPlace &place)
{
    std::string text = "usb:";
    text += std::to_string(place.bus);
    for (std::size_t i = 0; i < place.ports.size(); ++i) {
        text += i == 0 ? '-' : '.';
        text += std::to_string(place.ports[i]);
    }
    return text;
}

std::vector<libusb_device *> list_cards(libusb_context *context)
{
    libusb_device **list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    if (count < 0)
        return {};
    std::vector<std::pair<UsbPlace, libusb_device *>> cards;
    for (ssize_t i = 0; i < count; ++i)
        if (is_card(list[i]))
            cards.emplace_back(place_of(list[i]), list[i]);
    std::ranges::sort(cards, {}, &std::pair<UsbPlace, libusb_device *>::first);
    std::vector<libusb_device *> devices;
    devices.reserve(cards.size());
    // The references are taken before the list is freed, because freeing it with 1 drops the
    // list's own reference on each device.
    for (const auto &card : cards)
        devices.push_back(libusb_ref_device(card.second));
    libusb_free_device_list(list, 1);
    return devices;
}

libusb_device *find_card(libusb_context *context, int index)
{
    std::vector<libusb_device *> cards = list_cards(context);
    // The chosen card gets a second reference before the loop gives back those from list_cards, so
    // it stays valid for the caller.
    libusb_device *found = nullptr;
    if (index >= 0 && static_cast<std::size_t>(index) < cards.size())
        found = libusb_ref_device(cards[static_cast<std::size_t>(index)]);
    for (libusb_device *card : cards)
        libusb_unref_device(card);
    return found;
}

std::string device_node(libusb_device *device)
{
    // Both numbers are 8 bits wide, so the longest text is 20 characters plus the terminator.
    char node[32];
    std::snprintf(node, sizeof node, "/dev/bus/usb/%03u/%03u",
                  unsigned{libusb_get_bus_number(device)},
                  unsigned{libusb_get_device_address(device)});
    return node;
}

} // namespace vx40::platform
