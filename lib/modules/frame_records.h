// The records that the frame-mode module operations queue, and the answers
// they take out. Each runs after the model check; a closed card fails with
// ERR_CARD_NOT_OPEN and a WriteFrame without room with ERR_FRAME_FULL,
// leaving the frames and their counters as they were.
#pragma once

#include <cstdint>

namespace vx40::modules {

// An output word on register 0.
bool queue_output(uint8_t card, uint8_t slot, uint32_t data);

// A read request on register 0 whose 4-byte answer the next receive expects.
bool queue_read_request(uint8_t card, uint8_t slot, uint32_t data = 0);

// A read request for two channels of an analog input module, 1..8 each (only
// the low three bits of channel - 1 travel).
bool queue_channel_pair_request(uint8_t card, uint8_t slot, uint8_t channel1, uint8_t channel2);

// Two 12-bit codes for outputs channel1 and channel2 (1..4, else
// ERR_CHANNEL_RANGE) of an analog output module.
bool queue_channel_pair_outputs(uint8_t card, uint8_t slot, uint8_t channel1, uint8_t channel2,
                                const uint16_t *codes);

} // namespace vx40::modules
