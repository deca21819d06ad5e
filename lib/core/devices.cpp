// Opening, resetting and closing the cards.
#include <cstdio>

#include "card_table.h"
#include "driver_seam.h"
#include "failure.h"
#include "memory.h"
#include "transfer.h"

using namespace vx40::core;

namespace {

// Gives back every handle and block of the table without resetting the
// cards, so that the devices can be opened again.
void release_all_cards()
{
    const VX40_Driver &driver = current_driver();
    for (uint8_t card = 1; card <= kMaxCards; ++card) {
        take_out_of_use(card);
        CardRecord &record = card_record(card);
        if (record.DeviceHandle != 0)
            driver.close(driver.context, record.DeviceHandle);
        record.DeviceHandle = 0;
        release_card_buffers(card);
    }
}

// Resets the card's controller (`reset_pairs` times), releases its blocks and
// closes its handle; false when the card is not open.
bool close_card(uint8_t card, int reset_pairs, uint32_t &close_status)
{
    if (!take_out_of_use(card))
        return false;
    CardRecord &record = card_record(card);
    for (int pair = 0; pair < reset_pairs; ++pair)
        send_cpu_reset_pair(record.DeviceHandle);
    release_card_buffers(card);
    const VX40_Driver &driver = current_driver();
    close_status = driver.close(driver.context, record.DeviceHandle);
    // A handle the platform refused to close is no use either: the entry is
    // emptied all the same, so that nothing reaches its released buffers.
    record.DeviceHandle = 0;
    return true;
}

int close_export(uint8_t card, int reset_pairs)
{
    uint32_t status = 0;
    if (!close_card(card, reset_pairs, status))
        return fail(ERR_CARD_NOT_OPEN);
    return status == 0 ? 1 : fail(ERR_CLOSE);
}

bool allocate_card_buffers(uint8_t card)
{
    CardBuffers &buffers = card_buffers(card);
    for (uint8_t **block : {&buffers.IdentBuffer, &buffers.WriteFrame, &buffers.ReadFrame}) {
        *block = vx40::platform::allocate_block();
        if (!*block)
            return false;
    }
    return true;
}

} // namespace

extern "C" VX40_API int VX40_CALL VX40_OpenDevices(uint8_t *CardCount)
{
    if (!CardCount)
        return fail(vx40::platform::kInvalidArgument);
    release_all_cards();

    const VX40_Driver &driver = current_driver();
    int found = 0;
    for (int probe = 0; probe < kProbeCount; ++probe) {
        char name[32];
        std::snprintf(name, sizeof name, "\\\\.\\Ezusb-%d", probe);
        const uintptr_t handle = driver.open(driver.context, name);
        if (handle == 0) {
            fail(ERR_DEVICE_OPEN);
            continue;
        }
        ++found;
        if (found <= kMaxCards)
            card_record(static_cast<uint8_t>(found)).DeviceHandle = handle;
        else
            driver.close(driver.context, handle); // no room in the table
    }

    if (found == 0)
        return fail(ERR_NO_CARD);
    // A failed opening leaves no card half open.
    if (found > kMaxCards) {
        release_all_cards();
        return fail(ERR_TOO_MANY_CARDS);
    }
    for (uint8_t card = 1; card <= found; ++card) {
        if (!allocate_card_buffers(card)) {
            release_all_cards();
            return fail(ERR_NO_MEMORY);
        }
    }
    for (uint8_t card = 1; card <= found; ++card)
        put_in_use(card);
    *CardCount = static_cast<uint8_t>(found);
    return 1;
}

extern "C" VX40_API int VX40_CALL VX40_CloseDevice(uint8_t CardNumber)
{
    if (!is_card_number(CardNumber))
        return fail(ERR_CARD_NOT_OPEN);
    return close_export(CardNumber, 1);
}

// Each card gets the CPU reset pair twice, as a reset followed by the close
// of that card would give it.
extern "C" VX40_API int VX40_CALL VX40_CloseAll(void)
{
    for (uint8_t card = 1; card <= kMaxCards; ++card) {
        if (!card_is_open(card)) {
            fail(ERR_CARD_NOT_OPEN);
            continue;
        }
        if (!close_export(card, 2) && VX40_errors() == ERR_CLOSE)
            return 0;
    }
    return 1;
}
