/*
 * Moves bytes between the caller's buffers and a card's bulk pipes, and restarts a card's
 * controller. The exports go through one shared gate that checks arguments and holds the card in
 * use, then through the endpoint functions to a single driver ioctl. The reset pair bypasses that
 * path: it takes a raw handle and ignores the driver's answers.
 */
#include "transfer.h"

#include <array>

#include "byte_order.h"
#include "card_table.h"
#include "driver_seam.h"
#include "failure.h"

namespace vx40::core {

namespace {

// Needs a card number already checked, since the card's record is looked up before anything else.
// A nonzero driver status becomes the last error unchanged, and transferred is written only on
// success.
bool bulk_transfer(uint8_t card, uint32_t code, uint32_t pipe, uint8_t *buffer, uint32_t size,
                   uint32_t &transferred)
{
    const uintptr_t handle = card_record(card).DeviceHandle;
    if (handle == 0) {
        fail(ERR_CARD_NOT_OPEN);
        return false;
    }
    std::array<uint8_t, 4> pipe_number{};
    // The pipe travels as the ioctl's input, four bytes with the least significant first: pipe 2
    // becomes 02 00 00 00.
    put_le32(pipe_number.data(), pipe);
    uint32_t count = 0;
    const VX40_Driver &driver = current_driver();
    const uint32_t status = driver.ioctl(driver.context, handle, code, pipe_number.data(),
                                         sizeof pipe_number, buffer, size, &count);
    if (status != 0) {
        fail(status);
        return false;
    }
    // Only a read's count says where the received bytes end; a write's
    // count is the driver's report, handed on as it is.
    if (code == VX40_IOCTL_BULK_READ && count > size) {
        fail(platform::kOverflow);
        return false;
    }
    transferred = count;
    return true;
}

// The 10-byte vendor-request record that writes one byte to the FX2's CPU
// control and status register.
std::array<uint8_t, VX40_VENDOR_REQUEST_SIZE> cpu_reset_record(uint8_t hold_in_reset)
{
    constexpr uint8_t kFirmwareLoadRequest = 0xA0;
    constexpr uint16_t kCpuControlRegister = 0xE600;
    // Zero-filled, so byte 1, which is not set below, goes out as 0. With hold_in_reset 1 the
    // record reads A0 00 00 E6 00 00 01 00 00 01.
    std::array<uint8_t, VX40_VENDOR_REQUEST_SIZE> record{};
    record[0] = kFirmwareLoadRequest;
    put_le16(&record[2], kCpuControlRegister); // value: target address
    put_le16(&record[4], 0);                   // index
    put_le16(&record[6], 1);                   // length
    record[8] = 0;                             // direction: host to card
    record[9] = hold_in_reset;
    return record;
}

} // namespace

bool write_endpoint(uint8_t card, uint32_t pipe, const uint8_t *data, uint32_t length,
                    uint32_t &transferred)
{
    // The driver's interface takes the bytes to send as its output buffer.
    return bulk_transfer(card, VX40_IOCTL_BULK_WRITE, pipe, const_cast<uint8_t *>(data), length,
                         transferred);
}

bool read_endpoint(uint8_t card, uint32_t pipe, uint8_t *buffer, uint32_t size,
                   uint32_t &transferred)
{
    return bulk_transfer(card, VX40_IOCTL_BULK_READ, pipe, buffer, size, transferred);
}

void send_cpu_reset_pair(uintptr_t handle)
{
    const VX40_Driver &driver = current_driver();
    // The order matters: 1 stops the CPU and 0 lets it run again, so swapping them would leave the
    // controller held in reset.
    for (uint8_t hold : {uint8_t{1}, uint8_t{0}}) {
        const auto record = cpu_reset_record(hold);
        uint32_t transferred = 0;
        driver.ioctl(driver.context, handle, VX40_IOCTL_VENDOR_REQUEST, record.data(),
                     static_cast<uint32_t>(record.size()), nullptr, 0, &transferred);
    }
}

} // namespace vx40::core

using namespace vx40::core;

namespace {

// The range check comes first because the later steps use the card number.
int endpoint_export(bool (*transfer)(uint8_t, uint32_t, uint8_t *, uint32_t, uint32_t &),
                    uint8_t card, uint8_t pipe, uint32_t length, uint8_t *buffer,
                    uint32_t *transferred)
{
    if (!is_card_number(card))
        return fail(ERR_CARD_NOT_OPEN);
    if (!buffer || !transferred)
        return fail(vx40::platform::kInvalidArgument);
    // Stays in scope until the function returns, so the card is held throughout the transfer.
    const CardInUse in_use(card);
    if (!in_use)
        return fail(ERR_CARD_NOT_OPEN);
    // A local count keeps the caller's Transferred untouched when the transfer fails.
    uint32_t count = 0;
    if (!transfer(card, pipe, buffer, length, count))
        return 0;
    *transferred = count;
    return 1;
}

// Gives write_endpoint, which takes const data, the exact signature that endpoint_export's
// function pointer requires.
bool write_from(uint8_t card, uint32_t pipe, uint8_t *data, uint32_t length, uint32_t &count)
{
    return write_endpoint(card, pipe, data, length, count);
}

} // namespace

extern "C" VX40_API int VX40_CALL VX40_WriteEndpoint(uint8_t CardNumber, uint8_t Pipe,
                                                     uint32_t Length, uint8_t *Buffer,
                                                     uint32_t *Transferred)
{
    return endpoint_export(write_from, CardNumber, Pipe, Length, Buffer, Transferred);
}

extern "C" VX40_API int VX40_CALL VX40_ReadEndpoint(uint8_t CardNumber, uint8_t Pipe,
                                                    uint32_t Length, uint8_t *Buffer,
                                                    uint32_t *Transferred)
{
    return endpoint_export(read_endpoint, CardNumber, Pipe, Length, Buffer, Transferred);
}
