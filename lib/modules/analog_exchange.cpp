/*
 * Carries out the analog exchanges over a card's command and answer pipes, with that card's
 * WriteFrame and ReadFrame as transfer buffers. A read sends a one-byte request, then takes one
 * fixed-size answer and unpacks it into the caller's codes; a write packs the codes into one
 * command. Both hold a CardInUse object until they return, and both overwrite the start of the
 * WriteFrame.
 */
#include "analog_exchange.h"

#include "card_table.h"
#include "command_record.h"
#include "failure.h"
#include "frame_buffers.h"
#include "frame_mode.h"
#include "transfer.h"

namespace vx40::modules {

namespace {

using core::fail;

constexpr uint32_t kRequestSize = 1;
// One leading byte, which the decoder skips, plus eight pairs: 17 bytes.
constexpr uint32_t kAnswerSize = 1 + 2 * kAnalogInputs;
constexpr uint32_t kCommandSize = 1 + 2 * kAnalogOutputs;
constexpr uint16_t kCodeMask = 0x0FFF;

// Pair i of the answer: channel index i in the high four bits of its first
// byte, then the code's bits 11..8 and 7..0.
bool decode_inputs(const uint8_t *answer, uint16_t *codes)
{
    for (int i = 0; i < kAnalogInputs; ++i) {
        const uint8_t high = answer[1 + 2 * i];
        const uint8_t low = answer[2 + 2 * i];
        if (high >> 4 != i) {
            // A value outside the 12-bit range marks the channel that failed.
            codes[i] = static_cast<uint16_t>((i + 1) << 12);
            return fail(ERR_CHANNEL_MISMATCH);
        }
        // For i = 2, answer bytes 5 and 6 holding 0x2A and 0xBC give 0x0ABC.
        codes[i] = static_cast<uint16_t>((high & 0x0F) << 8 | low);
    }
    return true;
}

} // namespace

bool read_analog_inputs(uint8_t card, uint8_t slot, uint16_t *codes)
{
    const core::CardInUse in_use(card);
    if (!in_use)
        return fail(ERR_CARD_NOT_OPEN);
    core::CardBuffers &buffers = core::card_buffers(card);
    buffers.WriteFrame[0] = core::immediate_header(slot, 0, core::kReadRequest);
    uint32_t sent = 0;
    if (!core::write_endpoint(card, VX40_PIPE_COMMANDS, buffers.WriteFrame, kRequestSize, sent))
        return false;
    if (sent != kRequestSize)
        return fail(ERR_WRITE);
    core::empty_write_frame(card);

    // Done before the read, which overwrites the ReadFrame from its first byte.
    core::forget_frame_answer(card);
    uint32_t received = 0;
    if (!core::read_endpoint(card, VX40_PIPE_ANSWERS, buffers.ReadFrame, kAnswerSize, received))
        return fail(ERR_TRANSFER);
    // Checked before decoding, so that bytes left from an earlier transfer are not taken for
    // channel pairs.
    if (received != kAnswerSize)
        return fail(ERR_LENGTH);
    if (!decode_inputs(buffers.ReadFrame, codes))
        return false;
    core::empty_read_frame(card);
    return true;
}

bool write_analog_outputs(uint8_t card, uint8_t slot, const uint16_t *codes)
{
    const core::CardInUse in_use(card);
    if (!in_use)
        return fail(ERR_CARD_NOT_OPEN);
    // Left in the write frame afterwards, its length unchanged.
    uint8_t *command = core::card_buffers(card).WriteFrame;
    command[0] = core::immediate_header(slot, 0, core::kWrite);
    for (int k = 0; k < kAnalogOutputs; ++k) {
        // Without the mask, bits 14 and 15 of a code would mix with the channel index.
        const uint16_t code = codes[k] & kCodeMask;
        command[1 + 2 * k] = static_cast<uint8_t>(code);
        // The low byte goes first here, unlike in the answer: k = 2 with code 0x0ABC gives 0xBC,
        // then 0x8A.
        command[2 + 2 * k] = static_cast<uint8_t>(k << 6 | code >> 8);
    }
    uint32_t sent = 0;
    return core::write_endpoint(card, VX40_PIPE_COMMANDS, command, kCommandSize, sent);
}

} // namespace vx40::modules
