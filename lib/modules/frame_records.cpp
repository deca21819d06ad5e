#include "frame_records.h"

#include "command_record.h"
#include "failure.h"
#include "frame_mode.h"
#include "vx40.h"

namespace vx40::modules {

namespace {

constexpr uint8_t kValueRegister = 0;
constexpr int kAnalogOutputChannels = 4;
// One byte more in reserve than a plain record keeps; with whole records
// both refuse the thirteenth.
constexpr uint32_t kChannelPairRoom = core::kRecordSize + 1;

// Channel - 1 in bits 5..7, bit 4 set.
uint32_t channel_request_byte(uint8_t channel)
{
    return ((channel - 1u) & 7) << 5 | 0x10;
}

// Code bits 0..11, the output channel's index 0..3 in bits 14..15.
uint32_t channel_output_half(uint8_t channel, uint16_t code)
{
    return (code & 0x0FFFu) | (channel - 1u) << 14;
}

bool is_output_channel(uint8_t channel) { return channel >= 1 && channel <= kAnalogOutputChannels; }

} // namespace

bool queue_output(uint8_t card, uint8_t slot, uint32_t data)
{
    return core::append_record(card, core::record_header(slot, kValueRegister, core::kWrite),
                               data);
}

bool queue_read_request(uint8_t card, uint8_t slot, uint32_t data)
{
    if (!core::append_record(card, core::record_header(slot, kValueRegister, core::kReadRequest),
                             data))
        return false;
    core::expect_answer(card);
    return true;
}

bool queue_channel_pair_request(uint8_t card, uint8_t slot, uint8_t channel1, uint8_t channel2)
{
    // Data bytes 2 and 4 name the channels; bytes 1 and 3 are 0.
    return queue_read_request(card, slot,
                              channel_request_byte(channel1) << 8 |
                                  channel_request_byte(channel2) << 24);
}

bool queue_channel_pair_outputs(uint8_t card, uint8_t slot, uint8_t channel1, uint8_t channel2,
                                const uint16_t *codes)
{
    if (!is_output_channel(channel1) || !is_output_channel(channel2))
        return core::fail(ERR_CHANNEL_RANGE);
    const uint32_t data =
        channel_output_half(channel1, codes[0]) | channel_output_half(channel2, codes[1]) << 16;
    return core::append_record(card, core::record_header(slot, kValueRegister, core::kWrite), data,
                               kChannelPairRoom);
}

} // namespace vx40::modules
