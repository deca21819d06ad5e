// The records that the frame-mode module operations queue. Each runs after
// the model check; a closed card fails with ERR_CARD_NOT_OPEN and a
// WriteFrame without room with ERR_FRAME_FULL, leaving the frames and their
// counters as they were. Inline: a frame cycle makes a dozen of these calls.
#pragma once

#include <cstdint>

#include "analog_exchange.h"
#include "command_record.h"
#include "failure.h"
#include "frame_mode.h"
#include "vx40.h"

namespace vx40::modules {

namespace frame_record {

inline constexpr uint8_t kValueRegister = 0;
// One byte more in reserve than a plain record keeps; with whole records
// both refuse the thirteenth.
inline constexpr uint32_t kChannelPairRoom = core::kRecordSize + 1;

// Channel - 1 in bits 5..7, bit 4 set.
constexpr uint32_t channel_request_byte(uint8_t channel)
{
    return ((channel - 1u) & 7) << 5 | 0x10;
}

// Code bits 0..11, the output channel's index 0..3 in bits 14..15.
constexpr uint32_t channel_output_half(uint8_t channel, uint16_t code)
{
    return (code & 0x0FFFu) | (channel - 1u) << 14;
}

constexpr bool is_output_channel(uint8_t channel)
{
    return channel >= 1 && channel <= kAnalogOutputs;
}

} // namespace frame_record

// An output word on register 0.
inline bool queue_output(uint8_t card, uint8_t slot, uint32_t data)
{
    return core::append_record(
        card, core::record_header(slot, frame_record::kValueRegister, core::kWrite), data);
}

// A read request on register 0 whose 4-byte answer the next receive expects.
inline bool queue_read_request(uint8_t card, uint8_t slot, uint32_t data = 0)
{
    if (!core::append_record(
            card, core::record_header(slot, frame_record::kValueRegister, core::kReadRequest),
            data))
        return false;
    core::expect_answer(card);
    return true;
}

// A read request for two channels of an analog input module, 1..8 each (only
// the low three bits of channel - 1 travel in data bytes 2 and 4).
inline bool queue_channel_pair_request(uint8_t card, uint8_t slot, uint8_t channel1,
                                       uint8_t channel2)
{
    return queue_read_request(card, slot,
                              frame_record::channel_request_byte(channel1) << 8 |
                                  frame_record::channel_request_byte(channel2) << 24);
}

// Two 12-bit codes for outputs channel1 and channel2 (1..4, else
// ERR_CHANNEL_RANGE) of an analog output module.
inline bool queue_channel_pair_outputs(uint8_t card, uint8_t slot, uint8_t channel1,
                                       uint8_t channel2, const uint16_t *codes)
{
    using namespace frame_record;
    if (!is_output_channel(channel1) || !is_output_channel(channel2))
        return core::fail(ERR_CHANNEL_RANGE);
    const uint32_t data =
        channel_output_half(channel1, codes[0]) | channel_output_half(channel2, codes[1]) << 16;
    return core::append_record(card, core::record_header(slot, kValueRegister, core::kWrite),
                               data, kChannelPairRoom);
}

} // namespace vx40::modules
