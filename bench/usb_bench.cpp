// The Linux driver's costs: VX40_OpenDevices with no card against one look
// at the bus (a libusb start-up, one device listing, the end), on this
// machine's bus and, under umockdev-wrapper, on an emulated bus; there also
// the library against the same work done with bare libusb calls on the same
// emulated card (an immediate digital read, an analog read, a frame cycle).
#include <libusb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bare_card.h"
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
    std::printf("  %-28s %9.1f us / %9.1f us = %.3f (median of the block ratios; %s / %s)\n",
                label, c.first_ns / 1e3, c.second_ns / 1e3, c.median_ratio, first, second);
}

// The emulated card through a libusb handle of its own: pipe 2 is EP2 OUT,
// pipe 4 EP6 IN.
struct BareUsb {
    libusb_context *context = nullptr;
    libusb_device_handle *device = nullptr;

    bool open()
    {
        if (libusb_init(&context) != LIBUSB_SUCCESS)
            return false;
        device = libusb_open_device_with_vid_pid(context, 0x04b4, 0x8613);
        return device && libusb_claim_interface(device, 0) == LIBUSB_SUCCESS;
    }

    ~BareUsb()
    {
        if (device)
            libusb_close(device);
        if (context)
            libusb_exit(context);
    }

    uint32_t operator()(uint32_t, uint32_t pipe, uint8_t *bytes, uint32_t size,
                        uint32_t &transferred)
    {
        const unsigned char endpoint = pipe == VX40_PIPE_COMMANDS ? 0x02 : 0x86;
        int count = 0;
        const int result = libusb_bulk_transfer(device, endpoint, bytes, static_cast<int>(size),
                                                &count, 1000);
        transferred = static_cast<uint32_t>(count);
        return result == LIBUSB_SUCCESS ? 0 : 1;
    }
};

BareUsb *bare = nullptr;

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "usb_bench: %s failed (0x%08X)\n", what,
                     static_cast<unsigned>(VX40_errors()));
        std::exit(1);
    }
}

void library_digital_read()
{
    uint16_t inputs = 0;
    check(VX40_ML11_16Entrees(1, 1, &inputs), "digital read");
}

void bare_digital_read()
{
    uint16_t inputs = 0;
    check(vx40::bench::bare_digital_read(*bare, 1, inputs), "bare digital read");
}

void library_analog_read()
{
    uint16_t codes[8];
    check(VX40_MR21_Entrees(1, 2, codes), "analog read");
}

void bare_analog_read()
{
    uint16_t codes[8];
    check(vx40::bench::bare_analog_read(*bare, 2, codes), "bare analog read");
}

// Outputs to slot C, read requests for slots A and B.
void library_frame_cycle()
{
    VX40_ResetWriteTrame(1);
    VX40_ResetReadTrame(1);
    uint16_t inputs = 0, codes[2];
    check(VX40_ML12_Set16Sorties(1, 3, 0x8001) && VX40_ML11_SetRecover(1, 1) &&
              VX40_MR21_SetRecover(1, 2, 1, 2) && VX40_Transmit(1) && VX40_Receive(1) &&
              VX40_ML11_Get16Entrees(1, 1, &inputs) && VX40_MR21_GetEntrees(1, 2, codes),
          "frame cycle");
}

std::vector<vx40::bench::BareRecord> frame_records;

void bare_frame_cycle()
{
    uint32_t answers[8];
    check(vx40::bench::bare_frame_cycle(*bare, frame_records, answers), "bare frame cycle");
}

// The records of library_frame_cycle as the card received them.
void capture_frame_records(vx40::sim::Simulator &simulator)
{
    simulator.set_recording(true);
    simulator.clear_exchanges();
    library_frame_cycle();
    for (const auto &exchange : simulator.exchanges())
        if (exchange.kind == vx40::sim::Exchange::Kind::BulkWrite && exchange.bytes.size() > 1) {
            std::vector<uint8_t> frame = exchange.bytes;
            frame.pop_back(); // the terminator
            frame_records = vx40::bench::records_of_frame(frame);
        }
    simulator.set_recording(false);
    check(frame_records.size() == 3, "frame capture");
}

void compare_on_an_emulated_card(vx40::sim::Simulator &simulator, vx40::test::EmulatedUsb &usb)
{
    usb.plug_card({1, {2}, {}}, {1});
    uint8_t count = 0;
    ModuleInfo info;
    check(VX40_OpenDevices(&count) && VX40_GetInfosModule(1, 0, &info), "opening the card");
    capture_frame_records(simulator);
    BareUsb bare_usb;
    check(bare_usb.open(), "opening the card with libusb");
    bare = &bare_usb;
    std::printf("\nLibrary / bare libusb calls on the same emulated card\n");
    print("immediate digital read", compare_interleaved(library_digital_read, bare_digital_read, 15, 50),
          "library", "bare");
    print("analog read (8 channels)", compare_interleaved(library_analog_read, bare_analog_read, 15, 50),
          "library", "bare");
    print("frame cycle (3 records)", compare_interleaved(library_frame_cycle, bare_frame_cycle, 15, 50),
          "library", "bare");
    VX40_CloseAll();
    bare = nullptr;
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
        simulator = std::make_unique<vx40::sim::Simulator>("ML11-16-24,MR21-20,ML12-16-24");
        simulator->set_time(1.0); // inputs stand still: every run does the same work
        bus = std::make_unique<vx40::test::EmulatedUsb>(*simulator);
        bus->plug_other({1, {1, 1}, {0x046d, 0xc31c}});
    }
    const char *where = bus ? "the emulated bus" : "this machine's bus";
    std::printf("Probing without a card on %s\n", where);
    print("VX40_OpenDevices / one look",
          compare_interleaved(open_devices_without_a_card, one_look_at_the_bus, 31, 20),
          "32 names", "libusb_init + device list + libusb_exit");
    if (bus)
        compare_on_an_emulated_card(*simulator, *bus);
    return 0;
}
