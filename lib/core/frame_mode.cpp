/*
 * Collects command records for a card and sends them as one frame, then fetches one answer frame
 * and reads it slot by slot. VX40_Outport queues, VX40_Transmit sends, VX40_Receive fetches, and
 * VX40_Inport picks out one slot's value without using it up. These calls share the frames and
 * lengths in the card's buffers, so an answer can be read only after a receive has stored its
 * length.
 */
#include "frame_mode.h"

#include "card_table.h"
#include "failure.h"
#include "frame_buffers.h"
#include "last_error.h"
#include "slot_check.h"
#include "transfer.h"

using namespace vx40::core;

extern "C" VX40_API int VX40_CALL VX40_Outport(uint8_t CardNumber, uint8_t SlotNumber,
                                               uint8_t Register, uint32_t Data, uint8_t Operation)
{
    if (!check_identified_slot(CardNumber, SlotNumber))
        return 0;
    return append_record(CardNumber, record_header(SlotNumber, Register, Operation), Data);
}

extern "C" VX40_API int VX40_CALL VX40_Inport(uint8_t CardNumber, uint8_t SlotNumber,
                                              uint32_t *Value)
{
    if (!Value)
        return fail(vx40::platform::kInvalidArgument);
    if (!check_identified_slot(CardNumber, SlotNumber))
        return 0;
    uint32_t value = 0;
    if (!take_answer(CardNumber, SlotNumber, value))
        return 0;
    *Value = value;
    return 1;
}

extern "C" VX40_API int VX40_CALL VX40_Transmit(uint8_t CardNumber)
{
    if (!is_card_number(CardNumber))
        return fail(ERR_CARD_NOT_OPEN);
    // A card without frames: a failed transfer.
    const CardInUse in_use(CardNumber);
    if (!in_use)
        return fail(ERR_TRANSFER);
    CardBuffers &buffers = card_buffers(CardNumber);
    // Failed transmissions each leave a terminator behind; the frame never
    // grows beyond its block.
    if (buffers.WriteFrameLength >= kFrameSize)
        return fail(ERR_FRAME_FULL);
    // At most 12 records of 5 bytes fit in the 64, so a full frame still has room for the
    // terminator at byte 60.
    buffers.WriteFrame[buffers.WriteFrameLength] = kFrameTerminator;
    buffers.WriteFrameLength = static_cast<uint8_t>(buffers.WriteFrameLength + 1);
    uint32_t sent = 0; // not looked at
    if (!write_endpoint(CardNumber, VX40_PIPE_COMMANDS, buffers.WriteFrame,
                        buffers.WriteFrameLength, sent))
        return fail(ERR_TRANSFER);
    // Reached only after a successful write: a failed one keeps the records queued.
    empty_write_frame(CardNumber);
    return 1;
}

extern "C" VX40_API int VX40_CALL VX40_Receive(uint8_t CardNumber)
{
    if (!is_card_number(CardNumber))
        return fail(ERR_CARD_NOT_OPEN);
    // A card without frames: a failed transfer.
    const CardInUse in_use(CardNumber);
    if (!in_use)
        return fail(ERR_TRANSFER);
    CardBuffers &buffers = card_buffers(CardNumber);
    // Adds the presence byte: two calls of expect_answer count 8, so 9 bytes are due.
    buffers.ReadFrameExpected = static_cast<uint8_t>(buffers.ReadFrameExpected + 1);
    uint32_t received = 0;
    if (!read_endpoint(CardNumber, VX40_PIPE_ANSWERS, buffers.ReadFrame, kFrameSize, received)) {
        buffers.ReadFrameAnswerLength = 0; // what the failed read left is no answer
        return fail(ERR_TRANSFER);
    }
    // Stored before the length check, so VX40_Inport can still read the slots that a short answer
    // did cover.
    buffers.ReadFrameAnswerLength = static_cast<uint8_t>(received);
    if (received != buffers.ReadFrameExpected)
        return fail(ERR_LENGTH);
    buffers.ReadFrameExpected = 0;
    return 1;
}
