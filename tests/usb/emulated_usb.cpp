/*
 * Places emulated cards in a umockdev testbed and answers the usbfs ioctls made on their device
 * nodes, passing bulk transfers and vendor requests on to the simulator's driver. Plugging a card
 * first creates its sysfs entry with descriptors, then attaches a handler that locks the card and
 * dispatches each call. A claim opens the simulator's handle, which transfers to the card need. A
 * submitted URB goes to the completed queue, where a reap collects it, or stays pending until it
 * is discarded or the card is unplugged. The test's own calls change the same card state under the
 * same lock.
 */
#include "emulated_usb.h"

#include <sys/ioctl.h>

#include <linux/usbdevice_fs.h>
#include <umockdev.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <stdexcept>
#include <utility>

namespace vx40::test {

namespace {

using Bytes = std::vector<uint8_t>;

// Lets unique_ptr drop the GObject reference, so early returns in the handlers need no cleanup.
struct DataRelease {
    void operator()(UMockdevIoctlData *data) const { g_object_unref(data); }
};
// A block of the client's memory, copied here; written back when the call
// completes if it was changed.
using ClientData = std::unique_ptr<UMockdevIoctlData, DataRelease>;

// Follows the client pointer stored at the given offset and returns the block it points to, or
// null if that fails. The error text is dropped because callers only test for null, which most of
// them answer with EFAULT.
ClientData resolve(UMockdevIoctlData *data, std::size_t offset, std::size_t length)
{
    GError *error = nullptr;
    ClientData resolved{umockdev_ioctl_data_resolve(data, offset, length, &error)};
    g_clear_error(&error);
    return resolved;
}

constexpr uint8_t kBulk = 2;
constexpr uint8_t kVendorClass = 0xFF;
constexpr uint8_t kHubClass = 9;
constexpr UsbIds kHubIds{0x1d6b, 0x0002};
constexpr uint8_t kVendorOut = 0x40;
constexpr uint8_t kStandardInterfaceIn = 0x81;
constexpr uint8_t kGetInterface = 0x0A;
// A control URB's buffer starts with the setup packet; the data follows from byte 8.
constexpr std::size_t kSetupSize = 8;

struct Endpoint {
    uint8_t address;
    uint16_t max_packet;
};

// The FX2's endpoints in the order its interface lists them.
const std::vector<Endpoint> kCardEndpoints = {{0x01, 64},  {0x81, 64},  {0x02, 512},
                                              {0x04, 512}, {0x86, 512}, {0x88, 512}};
// Setting 0 of a card with two settings. None of the larger endpoints exist in it, so the
// descriptors must be read for setting 1 to find them.
const std::vector<Endpoint> kEndpointOneOnly = {{0x01, 64}, {0x81, 64}};

// USB descriptors are little-endian: 0x0200 goes out as 00 02.
void put16(Bytes &out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// The caller makes sure that both bytes, at and at + 1, exist.
uint16_t get16(std::span<const uint8_t> bytes, std::size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Device descriptor, then the configuration with interface 0 in each of the
// given alternate settings, as sysfs gives them in "descriptors".
Bytes descriptors(UsbIds ids, uint8_t device_class,
                  const std::vector<std::vector<Endpoint>> &settings)
{
    // Only hubs carry their class in the device descriptor. Other devices have 0 there, which
    // means that the interface descriptor gives the class.
    Bytes out{18, 1, 0x00, 0x02, device_class == kHubClass ? kHubClass : uint8_t{0}, 0, 0, 64};
    put16(out, ids.vendor);
    put16(out, ids.product);
    put16(out, 0x0001);
    out.insert(out.end(), {0, 0, 0, 1});

    // Built before the configuration header, because that header holds the total length of
    // everything that follows it.
    Bytes interfaces;
    // The position in the list becomes the alternate setting's number. An empty setting still gets
    // its interface descriptor, with zero endpoints.
    for (std::size_t alternate = 0; alternate < settings.size(); ++alternate) {
        interfaces.insert(interfaces.end(),
                          {9, 4, 0, static_cast<uint8_t>(alternate),
                           static_cast<uint8_t>(settings[alternate].size()), device_class, 0, 0, 0});
        for (const Endpoint &endpoint : settings[alternate]) {
            interfaces.insert(interfaces.end(), {7, 5, endpoint.address, kBulk});
            put16(interfaces, endpoint.max_packet);
            interfaces.push_back(0);
        }
    }
    out.insert(out.end(), {9, 2});
    // The total includes the header's own 9 bytes. A card with one setting has 9 + 6 * 7 = 51
    // bytes of interface and endpoints, so 60 in all.
    put16(out, static_cast<uint16_t>(9 + interfaces.size()));
    // One interface and configuration value 1, which must agree with the bConfigurationValue
    // attribute written in add_device.
    out.insert(out.end(), {1, 1, 0, 0x80, 50});
    out.insert(out.end(), interfaces.begin(), interfaces.end());
    return out;
}

std::string hex(const Bytes &bytes)
{
    std::string text;
    // Two digits and the terminating zero.
    char digits[3];
    for (uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", byte);
        text += digits;
    }
    return text;
}

// Names the device reached through the first depth ports. On bus 1 with ports 2 and 3, depth 0
// gives usb1, depth 1 gives 1-2 and depth 2 gives 1-2.3. The depth must not exceed the number of
// ports.
std::string sysfs_name(int bus, const std::vector<int> &ports, std::size_t depth)
{
    if (depth == 0)
        return "usb" + std::to_string(bus);
    std::string name = std::to_string(bus) + "-" + std::to_string(ports[0]);
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on a
    // literal in front of a temporary string.
    for (std::size_t i = 1; i < depth; ++i)
        name.append(".").append(std::to_string(ports[i]));
    return name;
}

// The URB status of a transfer that the simulator answered with a system code.
int urb_status(uint32_t system_code)
{
    // Codes that have a meaning of their own as a URB status are passed on negated; others become
    // a protocol error. A timeout gets here only for writes and vendor requests, since submit
    // keeps a timed-out read pending.
    switch (system_code) {
    case 0:
        return 0;
    case EPIPE:
    case EOVERFLOW:
    case ENODEV:
        return -static_cast<int>(system_code);
    default:
        return -EPROTO;
    }
}

using CallResult = std::pair<long, int>; // the ioctl's result and errno

CallResult done() { return {0, 0}; }
CallResult failure(int code) { return {-1, code}; }

} // namespace

// One emulated card. Its calls arrive on umockdev's worker thread, one at a
// time; the test's thread only unplugs it or holds its interface.
struct EmulatedUsb::Card {
    Card(sim::Simulator &simulator, const CardBehaviour &how)
        : seam(simulator.driver()), behaviour(how)
    {
        // The running setting must be a valid index into settings, because pipe_of looks endpoints
        // up there without a check.
        if (how.two_settings) {
            settings = {kEndpointOneOnly, kCardEndpoints};
            alternate = 1;
        } else {
            settings = {kCardEndpoints};
        }
    }

    VX40_Driver seam;
    CardBehaviour behaviour;
    std::vector<std::vector<Endpoint>> settings;
    uint8_t alternate = 0;
    std::string syspath;
    std::string devnode;
    // A reference of its own, released by the destructor of Bus and not by the card.
    UMockdevIoctlBase *handler = nullptr;

    // Guards the state below, which both the worker thread and the test's thread use.
    std::mutex mutex;
    bool present = true;
    bool held_elsewhere = false;
    std::set<uint8_t> halted; // endpoints that stall until cleared
    int halt_clears = 0;
    bool silent = false;
    int unanswered = 0;
    // Zero means not claimed; bulk transfers and vendor requests then do not reach the simulator.
    uintptr_t handle = 0; // the simulator's, while the interface is claimed
    // Finished URBs in the order in which reap returns them.
    std::deque<ClientData> completed;
    ClientData pending; // a read that waits for the card's answer

    // The card arrives as the user data given when the signal was connected. The lock is held
    // until the call is completed, so an unplug cannot fall between the decision and the answer.
    // TRUE tells umockdev that the call was handled.
    static gboolean handle_ioctl(UMockdevIoctlBase *, UMockdevIoctlClient *client, gpointer self)
    {
        Card &card = *static_cast<Card *>(self);
        std::lock_guard lock(card.mutex);
        const auto [result, code] = card.dispatch(umockdev_ioctl_client_get_request(client),
                                                  umockdev_ioctl_client_get_arg(client));
        umockdev_ioctl_client_complete(client, result, code);
        return TRUE;
    }

    // Both reap calls get the same treatment: neither waits, and an empty queue is answered at
    // once. A call not listed here gives ENOTTY, or ENODEV once the card is gone.
    CallResult dispatch(gulong request, UMockdevIoctlData *arg)
    {
        switch (request) {
        case USBDEVFS_GET_CAPABILITIES:
            return capabilities(arg);
        case USBDEVFS_CLAIMINTERFACE:
            return claim(value_of<unsigned int>(arg));
        case USBDEVFS_DISCONNECT_CLAIM:
            return claim(value_of<usbdevfs_disconnect_claim>(arg).interface);
        case USBDEVFS_RELEASEINTERFACE:
            return release();
        case USBDEVFS_IOCTL: // connecting a kernel driver again
            return present ? done() : failure(ENODEV);
        case USBDEVFS_SUBMITURB:
            return submit(arg);
        case USBDEVFS_REAPURB:
        case USBDEVFS_REAPURBNDELAY:
            return reap(arg);
        case USBDEVFS_DISCARDURB:
            return discard(arg);
        case USBDEVFS_CLEAR_HALT:
            return clear_halt(value_of<unsigned int>(arg));
        default:
            return failure(present ? ENOTTY : ENODEV);
        }
    }

    template <typename Value> Value value_of(UMockdevIoctlData *arg)
    {
        // Starts as zeros, which is what the caller gets when the client's memory cannot be
        // resolved.
        Value value{};
        if (ClientData data = resolve(arg, 0, sizeof value))
            std::memcpy(&value, data->data, sizeof value);
        return value;
    }

    CallResult capabilities(UMockdevIoctlData *arg)
    {
        ClientData data = resolve(arg, 0, sizeof(uint32_t));
        if (!data)
            return failure(EFAULT);
        const uint32_t caps = USBDEVFS_CAP_ZERO_PACKET | USBDEVFS_CAP_BULK_CONTINUATION |
                              USBDEVFS_CAP_NO_PACKET_SIZE_LIM;
        std::memcpy(data->data, &caps, sizeof caps);
        return done();
    }

    // Interface 0 is the only one. A repeated claim keeps the handle already open, so the
    // simulator sees one open for each claimed period.
    CallResult claim(unsigned int interface)
    {
        if (!present)
            return failure(ENODEV);
        if (interface != 0)
            return failure(ENOENT);
        if (held_elsewhere)
            return failure(EBUSY);
        if (handle == 0) {
            // Device names count from 0 and cards from 1: card 1 opens the name ending in Ezusb-0.
            const std::string name = "\\\\.\\Ezusb-" + std::to_string(behaviour.card - 1);
            handle = seam.open(seam.context, name.c_str());
        }
        return handle ? done() : failure(ENODEV);
    }

    CallResult clear_halt(unsigned int endpoint)
    {
        if (!present)
            return failure(ENODEV);
        // Counted even if the endpoint was not halted, so tests see each clear that reached a card
        // still present.
        ++halt_clears;
        halted.erase(static_cast<uint8_t>(endpoint));
        return done();
    }

    CallResult release()
    {
        // The handle is closed even after an unplug, before ENODEV is reported; otherwise the
        // simulator would keep it open.
        if (handle != 0)
            seam.close(seam.context, handle);
        handle = 0;
        return present ? done() : failure(ENODEV);
    }

    // Two kinds of failure are kept apart. An errno returned here means that the URB was not
    // accepted and will not be reaped; the outcome of an accepted one, stall included, is in its
    // status field and shows only after a reap.
    CallResult submit(UMockdevIoctlData *arg)
    {
        if (!present)
            return failure(ENODEV);
        ClientData urb_data = resolve(arg, 0, sizeof(usbdevfs_urb));
        if (!urb_data)
            return failure(EFAULT);
        auto &urb = *reinterpret_cast<usbdevfs_urb *>(urb_data->data);
        ClientData buffer;
        // A transfer without data has no buffer to resolve; its span stays empty.
        if (urb.buffer_length > 0) {
            buffer = resolve(urb_data.get(), offsetof(usbdevfs_urb, buffer),
                             static_cast<std::size_t>(urb.buffer_length));
            if (!buffer)
                return failure(EFAULT);
        }
        std::span<uint8_t> bytes;
        if (buffer)
            bytes = {buffer->data, static_cast<std::size_t>(buffer->data_len)};
        // The client's block may still hold values from an earlier use.
        urb.status = 0;
        urb.actual_length = 0;

        if (urb.type == USBDEVFS_URB_TYPE_CONTROL) {
            if (bytes.size() < kSetupSize)
                return failure(EINVAL);
            // Left waiting until the caller gives up and discards it.
            if (silent && bytes[0] == kVendorOut) {
                // The submission itself succeeds, but the URB does not enter the completed queue,
                // so the client runs into its own timeout. Only vendor requests to the card are
                // affected.
                ++unanswered;
                pending = std::move(urb_data);
                return done();
            }
            control(urb, bytes);
        } else if (urb.type == USBDEVFS_URB_TYPE_BULK) {
            // The simulator's driver knows pipes by number, not by endpoint address: 0x86 is fifth
            // in the card's list, so pipe 4. An address missing from the running setting is
            // refused.
            const int pipe = pipe_of(urb.endpoint);
            if (pipe < 0)
                return failure(ENOENT);
            if (handle == 0)
                return failure(EINVAL);
            const bool reading = urb.endpoint & 0x80;
            // A halted endpoint stalls before the simulator is asked, so no data is lost or sent
            // until the halt is cleared.
            if (halted.count(urb.endpoint)) {
                urb.status = -EPIPE;
                completed.push_back(std::move(urb_data));
                return done();
            }
            // The pipe number as a 32-bit little-endian word; it fits in the first byte.
            const uint8_t pipe_number[4] = {static_cast<uint8_t>(pipe), 0, 0, 0};
            uint32_t transferred = 0;
            const uint32_t status =
                seam.ioctl(seam.context, handle,
                           reading ? VX40_IOCTL_BULK_READ : VX40_IOCTL_BULK_WRITE, pipe_number,
                           sizeof pipe_number, bytes.data(),
                           static_cast<uint32_t>(bytes.size()), &transferred);
            // The card has nothing to say yet: the read waits, as on the wire.
            if (reading && status == ETIMEDOUT) {
                pending = std::move(urb_data);
                return done();
            }
            urb.status = urb_status(status);
            urb.actual_length = static_cast<int>(transferred);
        } else {
            return failure(EINVAL);
        }
        completed.push_back(std::move(urb_data));
        return done();
    }

    void control(usbdevfs_urb &urb, std::span<uint8_t> bytes)
    {
        const uint8_t type = bytes[0];
        const uint8_t request = bytes[1];
        // The setup packet's length field, at bytes 6 and 7.
        const uint16_t length = get16(bytes, 6);
        if (type == kVendorOut && handle != 0) {
            // Back into the driver's 10-byte record.
            const uint8_t data = length > 0 && bytes.size() > kSetupSize ? bytes[kSetupSize] : 0;
            // Value, index and length keep their little-endian byte order from the setup packet.
            // The record has room for a single data byte, so only the first one is passed on, or 0
            // if there is none.
            const uint8_t record[VX40_VENDOR_REQUEST_SIZE] = {
                request, 0, bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], 0, data};
            uint32_t transferred = 0;
            const uint32_t status = seam.ioctl(seam.context, handle, VX40_IOCTL_VENDOR_REQUEST,
                                               record, sizeof record, nullptr, 0, &transferred);
            urb.status = urb_status(status);
            // A control transfer reports the data bytes alone, without the 8 of the setup packet;
            // a failed one reports none.
            urb.actual_length = status == 0 ? length : 0;
        } else if (type == kStandardInterfaceIn && request == kGetInterface &&
                   !behaviour.refuses_interface_query && bytes.size() > kSetupSize) {
            // Tells the client which setting is running. A card that refuses this query ends in
            // the stall below, and the client must find the setting some other way.
            bytes[kSetupSize] = alternate;
            urb.actual_length = 1;
        } else {
            urb.status = -EPIPE; // a request the card does not know: a stall
        }
    }

    // The endpoint's place in the card's running setting: the pipe number.
    int pipe_of(uint8_t endpoint) const
    {
        const auto &endpoints = settings[alternate];
        for (std::size_t pipe = 0; pipe < endpoints.size(); ++pipe)
            if (endpoints[pipe].address == endpoint)
                return static_cast<int>(pipe);
        return -1;
    }

    CallResult reap(UMockdevIoctlData *arg)
    {
        // Finished URBs can still be collected after an unplug; ENODEV comes only when the queue
        // is empty.
        if (completed.empty())
            return failure(present ? EAGAIN : ENODEV);
        ClientData target = resolve(arg, 0, sizeof(void *));
        if (!target)
            return failure(EFAULT);
        // Stores the URB's address as the client knows it, not that of the local copy. This must
        // come before the pop, which drops the queue's reference.
        umockdev_ioctl_data_set_ptr(target.get(), 0, completed.front().get());
        completed.pop_front();
        return done();
    }

    CallResult discard(UMockdevIoctlData *arg)
    {
        unsigned long address = 0;
        // The argument is the URB's address itself, so it is compared and not followed. No match
        // means that the URB is not waiting, for example because it has already completed, and
        // gives EINVAL.
        std::memcpy(&address, arg->data, sizeof address);
        if (!pending || pending->client_addr != address)
            return failure(EINVAL);
        // Discarding does not take the URB away from the queue: the client still has to reap it to
        // see that it was cancelled.
        finish_pending(-ECONNRESET);
        return done();
    }

    // Ends the waiting URB, if there is one, with the given status and no data. The caller holds
    // the card's mutex. The move leaves pending empty, so a second call does nothing.
    void finish_pending(int status)
    {
        if (!pending)
            return;
        auto &urb = *reinterpret_cast<usbdevfs_urb *>(pending->data);
        urb.status = status;
        urb.actual_length = 0;
        completed.push_back(std::move(pending));
    }
};

struct EmulatedUsb::Bus {
    explicit Bus(sim::Simulator &rack) : simulator(rack), testbed(umockdev_testbed_new()) {}

    ~Bus()
    {
        // The handlers hold plain pointers to the cards, so they are detached first; the cards
        // themselves are freed only after this body has run.
        for (auto &card : cards) {
            umockdev_testbed_detach_ioctl(testbed, card->devnode.c_str(), nullptr);
            g_object_unref(card->handler);
        }
        g_object_unref(testbed);
    }

    // Adds the device (and the hubs above it); returns its sysfs path and
    // device node.
    std::pair<std::string, std::string> add(int bus, const std::vector<int> &ports, UsbIds ids,
                                            uint8_t device_class,
                                            const std::vector<std::vector<Endpoint>> &settings)
    {
        // An empty port list would mean the root hub itself.
        if (ports.empty())
            throw std::invalid_argument("a device sits at a port");
        // The root hub has address 1.
        int &next_address = next_addresses.try_emplace(bus, 2).first->second;
        std::string path = "/devices";
        // Creates the hubs on the way down. For bus 1 and ports 2 and 3 these are usb1 at address
        // 1 and 1-2 at address 2; the device 1-2.3 then gets address 3. A hub that an earlier
        // device already brought in is used again and takes no new address.
        for (std::size_t depth = 0; depth < ports.size(); ++depth) {
            path.append("/").append(sysfs_name(bus, ports, depth));
            if (occupied.insert(path).second)
                add_device(path, bus, depth == 0 ? 1 : next_address++, kHubIds, kHubClass, {{}});
        }
        path.append("/").append(sysfs_name(bus, ports, ports.size()));
        if (!occupied.insert(path).second)
            throw std::invalid_argument("a device already sits at " + path);
        const std::string node =
            add_device(path, bus, next_address++, ids, device_class, settings);
        return {"/sys" + path, node};
    }

    std::string add_device(const std::string &path, int bus, int address, UsbIds ids,
                           uint8_t device_class,
                           const std::vector<std::vector<Endpoint>> &settings)
    {
        char node[32];
        // The fixed width matters: the bus digits start at offset 8 and the device digits at
        // offset 12, where the text below cuts them out.
        std::snprintf(node, sizeof node, "bus/usb/%03d/%03d", bus, address);
        char id_lines[64];
        std::snprintf(id_lines, sizeof id_lines, "A: idVendor=%04x\nA: idProduct=%04x\n",
                      ids.vendor, ids.product);
        // The umockdev description format: P is the sysfs path, N the device node, E a udev
        // property, A a text attribute and H a binary attribute in hex.
        const std::string text =
            "P: " + path + "\nN: " + node + "\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n" +
            "E: DEVNAME=/dev/" + node + "\nE: BUSNUM=" + std::string(node + 8, 3) +
            "\nE: DEVNUM=" + std::string(node + 12, 3) + "\nA: busnum=" + std::to_string(bus) +
            "\nA: devnum=" + std::to_string(address) +
            "\nA: speed=480\nA: bConfigurationValue=1\n" + id_lines +
            "H: descriptors=" + hex(descriptors(ids, device_class, settings)) + "\n";
        GError *error = nullptr;
        if (!umockdev_testbed_add_from_string(testbed, text.c_str(), &error)) {
            const std::string message = error ? error->message : "?";
            g_clear_error(&error);
            throw std::runtime_error("umockdev refused " + path + ": " + message);
        }
        return std::string("/dev/") + node;
    }

    Card &card(int number)
    {
        // at() throws for an unknown number, and for a negative one too, since the cast makes it
        // huge.
        return *cards.at(static_cast<std::size_t>(number));
    }

    sim::Simulator &simulator;
    UMockdevTestbed *testbed;
    std::map<int, int> next_addresses; // per bus
    // Entries stay after an unplug, so a port once used cannot take another device in the same
    // testbed.
    std::set<std::string> occupied;     // sysfs paths
    // The index is the number given to the test. Unplugged cards stay in the list, which keeps the
    // other numbers valid.
    std::vector<std::unique_ptr<Card>> cards;
};

EmulatedUsb::EmulatedUsb(sim::Simulator &simulator) : bus_(std::make_unique<Bus>(simulator)) {}

// Defined here because Bus is a complete type only in this file, and unique_ptr needs that to
// delete it.
EmulatedUsb::~EmulatedUsb() = default;

// The device must exist in the testbed before a handler can be attached to its node. Returns the
// number by which the other methods find the card, counted from 0.
int EmulatedUsb::plug_card(const UsbDevice &device, const CardBehaviour &behaviour)
{
    auto card = std::make_unique<Card>(bus_->simulator, behaviour);
    std::tie(card->syspath, card->devnode) =
        bus_->add(device.bus, device.ports, device.ids, kVendorClass, card->settings);
    card->handler = umockdev_ioctl_base_new();
    // The raw pointer stays valid when the unique_ptr moves into the list, as the card itself does
    // not move.
    g_signal_connect_data(card->handler, "handle-ioctl",
                          reinterpret_cast<GCallback>(&Card::handle_ioctl), card.get(), nullptr,
                          static_cast<GConnectFlags>(0));
    GError *error = nullptr;
    if (!umockdev_testbed_attach_ioctl(bus_->testbed, card->devnode.c_str(), card->handler,
                                       &error)) {
        const std::string message = error ? error->message : "?";
        g_clear_error(&error);
        // The card is not in the list yet, so the destructor of Bus would not release this
        // handler.
        g_object_unref(card->handler);
        throw std::runtime_error("umockdev refused the ioctl handler: " + message);
    }
    bus_->cards.push_back(std::move(card));
    return static_cast<int>(bus_->cards.size()) - 1;
}

void EmulatedUsb::plug_other(const UsbDevice &device)
{
    // No handler is attached and no number given: the device is there to be listed, with one
    // setting that has no endpoints.
    bus_->add(device.bus, device.ports, device.ids, kVendorClass, {{}});
}

void EmulatedUsb::unplug(int number)
{
    Card &card = bus_->card(number);
    {
        // The card is marked gone and its waiting read ended before the removal is announced, so a
        // client that reacts to the event already gets ENODEV. The lock is released before
        // umockdev is called.
        std::lock_guard lock(card.mutex);
        card.present = false;
        card.finish_pending(-ENODEV);
    }
    // The event is sent while the device's sysfs entry still exists.
    umockdev_testbed_uevent(bus_->testbed, card.syspath.c_str(), "remove");
    umockdev_testbed_remove_device(bus_->testbed, card.syspath.c_str());
}

void EmulatedUsb::hold_interface(int number)
{
    Card &card = bus_->card(number);
    std::lock_guard lock(card.mutex);
    // Affects later claims only, which then fail with EBUSY; a handle already open stays usable.
    card.held_elsewhere = true;
}

void EmulatedUsb::halt_endpoint(int number, uint8_t endpoint)
{
    Card &card = bus_->card(number);
    std::lock_guard lock(card.mutex);
    // Takes the full address with its direction bit, such as 0x86, because submit compares it with
    // the URB's endpoint.
    card.halted.insert(endpoint);
}

void EmulatedUsb::silence(int number)
{
    Card &card = bus_->card(number);
    std::lock_guard lock(card.mutex);
    card.silent = true;
}

int EmulatedUsb::unanswered_requests(int number) const
{
    Card &card = bus_->card(number);
    std::lock_guard lock(card.mutex);
    return card.unanswered;
}

int EmulatedUsb::halt_clears(int number) const
{
    Card &card = bus_->card(number);
    std::lock_guard lock(card.mutex);
    return card.halt_clears;
}

std::string EmulatedUsb::device_node(int number) const { return bus_->card(number).devnode; }

// Where the node really lies on disk, below the testbed's temporary root, whereas device_node
// gives the path as the client sees it. The root string belongs to the caller and is freed here.
std::string EmulatedUsb::node_file(int number) const
{
    gchar *root = umockdev_testbed_get_root_dir(bus_->testbed);
    std::string file = std::string(root) + bus_->card(number).devnode;
    g_free(root);
    return file;
}

} // namespace vx40::test
