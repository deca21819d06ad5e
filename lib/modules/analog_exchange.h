// The two immediate exchanges of the analog modules: all eight inputs read
// at once, all four outputs written at once. Codes are raw 12-bit values.
#pragma once

#include <cstdint>

namespace vx40::modules {

inline constexpr int kAnalogInputs = 8;
inline constexpr int kAnalogOutputs = 4;

// Both run after the model check; the slot is identified and the pointer
// is not null. A closed card fails with ERR_CARD_NOT_OPEN and nothing is
// touched.

// Fills codes[0..7] (channels 1..8). Failure codes: the transfer layer's for
// a refused request, ERR_WRITE for a request not written whole, ERR_TRANSFER
// for a refused answer, ERR_LENGTH for an answer that is not 17 bytes (the
// codes untouched then), ERR_CHANNEL_MISMATCH for a pair carrying another
// channel's index: the channels before it hold their codes, the wrong one
// holds (channel) * 0x1000, the ones after it are untouched.
bool read_analog_inputs(uint8_t card, uint8_t slot, uint16_t *codes);

// Sends codes[0..3] (channels 1..4, bits 12..15 dropped). A refused write
// leaves the transfer layer's code.
bool write_analog_outputs(uint8_t card, uint8_t slot, const uint16_t *codes);

} // namespace vx40::modules
