// The Linux driver's costs: VX40_OpenDevices with no card against one look
// at the bus (a libusb start-up, one device listing, the end), on this
// machine's bus and, under umockdev-wrapper, on an emulated bus.
#include <libusb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "emulated_usb.h"
#include "interleaved.h"
#include "vx40.h"
#include "vx40_sim.h"

namespace {

using vx40::bench::Comparison;
using vx40::bench::compare_interleaved;

bool under_umockdev()
{
    const char *preload = std::getenv("LD_PRELOAD");
    return preload && std::strstr(preload, "libumockdev-preload");
}

void one_look_at_the_bus()
{
    libusb_context *context = nullptr;
    if (libusb_init(&context) != LIBUSB_SUCCESS)
        return;
    libusb_device **list = nullptr;
    const ssize_t count = libusb_get_device_list(context, &list);
    if (count >= 0)
        libusb_free_device_list(list, 1);
    libusb_exit(context);
}

void open_devices_without_a_card()
{
    uint8_t count = 0;
    if (VX40_OpenDevices(&count) || VX40_errors() != ERR_NO_CARD) {
        std::fprintf(stderr, "usb_bench: VX40_OpenDevices found a card (0x%08X)\n",
                     static_cast<unsigned>(VX40_errors()));
        std::exit(1);
    }
}

void print(const char *label, const Comparison &c, const char *first, const char *second)
{
    std::printf("  %-34s %10.1f us / %8.1f us = %.3f (median of the block ratios)\n", label,
                c.first_ns / 1e3, c.second_ns / 1e3, c.median_ratio);
    std::printf("  %-34s (%s / %s)\n", "", first, second);
}

} // namespace

int main()
{
    if (VX40_SetDriver(nullptr) != 1) {
        std::fprintf(stderr, "usb_bench: the platform's driver cannot be installed\n");
        return 1;
    }
    std::unique_ptr<vx40::sim::Simulator> simulator;
    std::unique_ptr<vx40::test::EmulatedUsb> bus;
    if (under_umockdev()) {
        // A bus with a hub and a device that is no card.
        simulator = std::make_unique<vx40::sim::Simulator>("ML11-16-24");
        bus = std::make_unique<vx40::test::EmulatedUsb>(*simulator);
        bus->plug_other({1, {1, 1}, {0x046d, 0xc31c}});
    }
    const char *where = bus ? "the emulated bus" : "this machine's bus";
    std::printf("Probing without a card on %s\n", where);
    print("VX40_OpenDevices / one look",
          compare_interleaved(open_devices_without_a_card, one_look_at_the_bus, 31, 20),
          "32 names", "libusb_init + device list + libusb_exit");
    return 0;
}
