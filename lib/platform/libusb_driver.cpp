// The platform's own driver on Linux: the card's EZ-USB controller through
// libusb, with the device names, pipes and vendor request of the card's
// Windows driver.
#include <libusb.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "byte_order.h"
#include "libusb_devices.h"
#include "libusb_errors.h"
#include "libusb_pipes.h"
#include "libusb_probing.h"
#include "libusb_session.h"
#include "open_failure.h"
#include "platform_driver.h"

namespace vx40::platform {

namespace {

// A card that never answers fails the call with ETIMEDOUT after this time
// instead of hanging the program. The card answers within a millisecond.
constexpr unsigned kTransferTimeoutMs = 1000;
// A pipe number beyond the endpoints of the card's interface.
constexpr uint32_t kNoSuchPipe = ENXIO;

constexpr uint8_t request_type(libusb_endpoint_direction direction, libusb_request_type type,
                               libusb_request_recipient recipient)
{
    return static_cast<uint8_t>(static_cast<unsigned>(direction) | static_cast<unsigned>(type) |
                                static_cast<unsigned>(recipient));
}
constexpr uint8_t kInterfaceQuery =
    request_type(LIBUSB_ENDPOINT_IN, LIBUSB_REQUEST_TYPE_STANDARD, LIBUSB_RECIPIENT_INTERFACE);
constexpr uint8_t kVendorCommand =
    request_type(LIBUSB_ENDPOINT_OUT, LIBUSB_REQUEST_TYPE_VENDOR, LIBUSB_RECIPIENT_DEVICE);

struct OpenCard {
    libusb_device_handle *device;
    std::vector<Pipe> pipes;
    std::string location; // taken at the opening: asking for it talks to no card
    // A vendor request timed out: the card is not listening, and the ones
    // after it (the rest of a close) fail at once instead of waiting too.
    bool silent = false;
};

// The card's own answer where it gives one; a card that refuses the standard
// request runs in the setting it starts with.
uint8_t active_alternate_setting(libusb_device_handle *device)
{
    uint8_t alternate = 0;
    const int received =
        libusb_control_transfer(device, kInterfaceQuery, LIBUSB_REQUEST_GET_INTERFACE, 0,
                                kCardInterface, &alternate, 1, kTransferTimeoutMs);
    return received == 1 ? alternate : 0;
}

std::vector<Pipe> card_pipes(libusb_device *device, libusb_device_handle *opened)
{
    const uint8_t alternate = active_alternate_setting(opened);
    libusb_config_descriptor *config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != LIBUSB_SUCCESS)
        return {};
    std::vector<Pipe> pipes;
    if (const auto *setting = find_setting(*config, kCardInterface, alternate))
        pipes = pipes_of(*setting);
    libusb_free_config_descriptor(config);
    return pipes;
}

// Opens the device and claims the card's interface, detaching a kernel
// driver bound to it (given back on release). A card found but not opened
// leaves its reason for VX40_LastOpenFailure.
OpenCard *open_card(libusb_device *device)
{
    libusb_device_handle *opened = nullptr;
    int result = libusb_open(device, &opened);
    if (result == LIBUSB_SUCCESS) {
        libusb_set_auto_detach_kernel_driver(opened, 1);
        result = libusb_claim_interface(opened, kCardInterface);
    }
    OpenCard *card = nullptr;
    if (result == LIBUSB_SUCCESS) {
        card = new (std::nothrow)
            OpenCard{opened, card_pipes(device, opened), location_text(place_of(device))};
        if (!card) {
            libusb_release_interface(opened, kCardInterface);
            result = LIBUSB_ERROR_NO_MEM;
        }
    }
    if (!card) {
        if (opened)
            libusb_close(opened);
        note_open_failure(errno_from_libusb(result), device_node(device));
    }
    return card;
}

uintptr_t open_device(void *, const char *name)
{
    const auto index = name ? probe_index(name) : std::nullopt;
    if (!index)
        return 0;
    // Every probing begins with index 0.
    if (*index == 0)
        forget_open_failure();
    // Within a probing the bus was listed once for every name, and the
    // listing holds the context; a name opened on its own lists the bus.
    const std::optional<libusb_device *> probed = card_from_probing(*index);
    if (probed && !*probed)
        return 0;
    libusb_context *context = acquire_usb_context();
    if (!context) {
        if (probed)
            libusb_unref_device(*probed);
        return 0;
    }
    libusb_device *device = probed ? *probed : find_card(context, *index);
    OpenCard *card = device ? open_card(device) : nullptr;
    if (device)
        libusb_unref_device(device);
    if (!card)
        release_usb_context();
    return reinterpret_cast<uintptr_t>(card);
}

uint32_t bulk_transfer(OpenCard &card, bool reading, const void *in, uint32_t in_size,
                       void *buffer, uint32_t size, uint32_t *transferred)
{
    if (!in || in_size != 4 || !transferred || (!buffer && size != 0) || size > INT_MAX)
        return EINVAL;
    const uint32_t number = core::get_le32(static_cast<const uint8_t *>(in));
    if (number >= card.pipes.size())
        return kNoSuchPipe;
    const Pipe pipe = card.pipes[number];
    const bool pipe_reads = (pipe.address & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
    const int type = pipe.attributes & LIBUSB_TRANSFER_TYPE_MASK;
    if (pipe_reads != reading ||
        (type != LIBUSB_TRANSFER_TYPE_BULK && type != LIBUSB_TRANSFER_TYPE_INTERRUPT))
        return EINVAL;
    auto *transfer =
        type == LIBUSB_TRANSFER_TYPE_BULK ? libusb_bulk_transfer : libusb_interrupt_transfer;
    int count = 0;
    const int result = transfer(card.device, pipe.address, static_cast<unsigned char *>(buffer),
                                static_cast<int>(size), &count, kTransferTimeoutMs);
    // A stalled endpoint refuses every transfer until its halt is cleared:
    // cleared once here, so that this transfer fails but the next can work.
    if (result == LIBUSB_ERROR_PIPE)
        libusb_clear_halt(card.device, pipe.address);
    if (result != LIBUSB_SUCCESS)
        return errno_from_libusb(result);
    *transferred = static_cast<uint32_t>(count);
    return 0;
}

// The 10-byte record (request, padding, value, index, length, direction, one
// data byte) as a vendor control request, host to card.
uint32_t vendor_request(OpenCard &card, const void *in, uint32_t in_size, uint32_t *transferred)
{
    if (!in || in_size != VX40_VENDOR_REQUEST_SIZE)
        return EINVAL;
    if (card.silent)
        return ETIMEDOUT;
    const auto *record = static_cast<const uint8_t *>(in);
    const uint16_t length = core::get_le16(record + 6);
    // The record carries one data byte and no room for an answer.
    if (record[8] != 0 || length > 1)
        return EINVAL;
    uint8_t data = record[9];
    const int result = libusb_control_transfer(card.device, kVendorCommand, record[0],
                                               core::get_le16(record + 2),
                                               core::get_le16(record + 4), &data, length,
                                               kTransferTimeoutMs);
    if (result == LIBUSB_ERROR_TIMEOUT)
        card.silent = true;
    if (result < 0)
        return errno_from_libusb(result);
    if (transferred)
        *transferred = static_cast<uint32_t>(result);
    return 0;
}

// Where the card sits, taken when it was opened.
uint32_t location(const OpenCard &card, void *out, uint32_t out_size, uint32_t *transferred)
{
    const std::size_t size = card.location.size() + 1;
    if (!out || !transferred || size > out_size)
        return EINVAL;
    std::memcpy(out, card.location.c_str(), size);
    *transferred = static_cast<uint32_t>(size);
    return 0;
}

uint32_t control_device(void *, uintptr_t handle, uint32_t code, const void *in,
                        uint32_t in_size, void *out, uint32_t out_size, uint32_t *transferred)
{
    auto *card = reinterpret_cast<OpenCard *>(handle);
    if (!card)
        return EBADF;
    switch (code) {
    case VX40_IOCTL_BULK_WRITE:
        return bulk_transfer(*card, false, in, in_size, out, out_size, transferred);
    case VX40_IOCTL_BULK_READ:
        return bulk_transfer(*card, true, in, in_size, out, out_size, transferred);
    case VX40_IOCTL_VENDOR_REQUEST:
        return vendor_request(*card, in, in_size, transferred);
    case VX40_IOCTL_LOCATION:
        return location(*card, out, out_size, transferred);
    default:
        return EINVAL;
    }
}

uint32_t close_device(void *, uintptr_t handle)
{
    auto *card = reinterpret_cast<OpenCard *>(handle);
    if (!card)
        return EBADF;
    // Fails harmlessly on a card that was unplugged.
    libusb_release_interface(card->device, kCardInterface);
    libusb_close(card->device);
    delete card;
    release_usb_context();
    return 0;
}

} // namespace

const VX40_Driver kPlatformDriver = {nullptr, open_device, control_device, close_device};

} // namespace vx40::platform
