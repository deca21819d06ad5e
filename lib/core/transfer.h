// Bulk transfers and the vendor request, through the installed driver.
#pragma once

#include <cstdint>

namespace vx40::core {

// A bulk write or read on a pipe of an open card, which the caller holds in
// use (CardInUse). On failure the last error
// holds ERR_CARD_NOT_OPEN for a card without a device, otherwise the
// driver's system code. A read never reports more bytes than `size` (a
// driver that claims more fails the read); a write reports the driver's count.
bool write_endpoint(uint8_t card, uint32_t pipe, const uint8_t *data, uint32_t length,
                    uint32_t &transferred);
bool read_endpoint(uint8_t card, uint32_t pipe, uint8_t *buffer, uint32_t size,
                   uint32_t &transferred);

// The CPU reset pair: hold the card's controller in reset, then release it.
// Results are not looked at, so a card that no longer answers can still be
// closed; the last error is left as it was.
void send_cpu_reset_pair(uintptr_t handle);

} // namespace vx40::core
