#include "frame_mode.h"

#include "byte_order.h"
#include "card_table.h"
#include "failure.h"
#include "frame_buffers.h"
#include "last_error.h"
#include "memory.h"
#include "slot_check.h"
#include "transfer.h"

namespace vx40::core {

namespace {

constexpr uint32_t kFrameSize = platform::kBlockSize;

bool card_has_frames(uint8_t card) { return card_is_open(card) || fail(ERR_CARD_NOT_OPEN); }

uint32_t answer_offset(uint8_t slot) { return 1 + kAnswerBytesPerRequest * (slot - 1u); }

} // namespace

bool append_record(uint8_t card, uint8_t header, uint32_t data, uint32_t room)
{
    if (!card_has_frames(card))
        return false;
    CardBuffers &buffers = card_buffers(card);
    if (buffers.WriteFrameLength + room > kFrameSize)
        return fail(ERR_FRAME_FULL);
    put_record(buffers.WriteFrame + buffers.WriteFrameLength, header, data);
    buffers.WriteFrameLength = static_cast<uint8_t>(buffers.WriteFrameLength + kRecordSize);
    return true;
}

void expect_answer(uint8_t card)
{
    CardBuffers &buffers = card_buffers(card);
    buffers.ReadFrameExpected =
        static_cast<uint8_t>(buffers.ReadFrameExpected + kAnswerBytesPerRequest);
}

bool take_answer(uint8_t card, uint8_t slot, uint32_t &value)
{
    if (!card_has_frames(card))
        return false;
    const CardBuffers &buffers = card_buffers(card);
    const uint32_t offset = answer_offset(slot);
    const bool present = buffers.ReadFrame[0] & (1u << (slot - 1));
    if (!present || offset + kAnswerBytesPerRequest > buffers.ReadFrameAnswerLength)
        return fail(ERR_NO_ANSWER);
    value = get_le32(buffers.ReadFrame + offset);
    return true;
}

} // namespace vx40::core

using namespace vx40::core;

namespace {

// Transmit and receive report a card without frames as a failed transfer.
bool check_transfer_card(uint8_t card)
{
    if (!is_card_number(card))
        return fail(ERR_CARD_NOT_OPEN);
    return card_is_open(card) || fail(ERR_TRANSFER);
}

} // namespace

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
    if (!check_transfer_card(CardNumber))
        return 0;
    CardBuffers &buffers = card_buffers(CardNumber);
    // Failed transmissions each leave a terminator behind; the frame never
    // grows beyond its block.
    if (buffers.WriteFrameLength >= kFrameSize)
        return fail(ERR_FRAME_FULL);
    buffers.WriteFrame[buffers.WriteFrameLength] = kFrameTerminator;
    buffers.WriteFrameLength = static_cast<uint8_t>(buffers.WriteFrameLength + 1);
    uint32_t sent = 0; // not looked at
    if (!write_endpoint(CardNumber, VX40_PIPE_COMMANDS, buffers.WriteFrame,
                        buffers.WriteFrameLength, sent))
        return fail(ERR_TRANSFER);
    empty_write_frame(CardNumber);
    return 1;
}

extern "C" VX40_API int VX40_CALL VX40_Receive(uint8_t CardNumber)
{
    if (!check_transfer_card(CardNumber))
        return 0;
    CardBuffers &buffers = card_buffers(CardNumber);
    buffers.ReadFrameExpected = static_cast<uint8_t>(buffers.ReadFrameExpected + 1);
    uint32_t received = 0;
    if (!read_endpoint(CardNumber, VX40_PIPE_ANSWERS, buffers.ReadFrame, kFrameSize, received)) {
        buffers.ReadFrameAnswerLength = 0; // what the failed read left is no answer
        return fail(ERR_TRANSFER);
    }
    buffers.ReadFrameAnswerLength = static_cast<uint8_t>(received);
    if (received != buffers.ReadFrameExpected)
        return fail(ERR_LENGTH);
    buffers.ReadFrameExpected = 0;
    return 1;
}
