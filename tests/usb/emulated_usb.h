// VX40 cards on an emulated USB bus. umockdev builds the sysfs entries and
// device nodes of the devices (with the descriptors an FX2 card gives) and
// hands every usbdevfs call that libusb makes on a card to this emulation,
// which answers it live with a card of the simulated rack: bulk URBs become
// the simulator's bulk transfers on the pipe that the endpoint's place in
// the interface gives, vendor control requests its vendor requests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vx40_sim.h"

namespace vx40::test {

struct UsbIds {
    uint16_t vendor = 0x04b4; // the FX2's own ids
    uint16_t product = 0x8613;
};

// Where a device sits and who it is.
struct UsbDevice {
    int bus = 1;
    std::vector<int> ports{1}; // from the root hub down; hubs between are added
    UsbIds ids;
};

// How an emulated card answers. Interface 0 lists EP1 OUT, EP1 IN, EP2 OUT,
// EP4 OUT, EP6 IN and EP8 IN, so that pipe 2 is 0x02, pipe 4 0x86 and pipe
// 5 0x88. With `two_settings` its alternate setting 0 lists EP1 OUT and EP1
// IN only, setting 1 the six, and the card runs in setting 1.
struct CardBehaviour {
    int card = 1; // the simulator's card that answers
    bool two_settings = false;
    bool refuses_interface_query = false; // stalls GET_INTERFACE
};

class EmulatedUsb {
public:
    explicit EmulatedUsb(sim::Simulator &simulator);
    ~EmulatedUsb();
    EmulatedUsb(const EmulatedUsb &) = delete;
    EmulatedUsb &operator=(const EmulatedUsb &) = delete;

    // Plugs a card in; returns its number among the plugged cards, from 0.
    int plug_card(const UsbDevice &device, const CardBehaviour &behaviour = {});
    // Plugs in a device that is no card (vendor class, no endpoints).
    void plug_other(const UsbDevice &device);
    // The card leaves the bus: its sysfs entry and device node go, and every
    // call on a handle still open fails with ENODEV.
    void unplug(int card);
    // Another program holds the card's interface: claims fail with EBUSY.
    void hold_interface(int card);
    // The endpoint (e.g. 0x88) stalls every transfer until its halt is
    // cleared (USBDEVFS_CLEAR_HALT); how many clears it has seen.
    void halt_endpoint(int card, uint8_t endpoint);
    // The card stops answering: its vendor requests never complete; how
    // many it was sent since.
    void silence(int card);
    int unanswered_requests(int card) const;
    int halt_clears(int card) const;

    // The device node libusb opens, e.g. /dev/bus/usb/001/002, and the file
    // that stands for it in the test bed.
    std::string device_node(int card) const;
    std::string node_file(int card) const;

private:
    struct Card;
    struct Bus;
    std::unique_ptr<Bus> bus_;
};

} // namespace vx40::test
