// Immediate port access: one command record to the card, one answer back.
#include "command_record.h"

#include "byte_order.h"
#include "card_table.h"
#include "failure.h"
#include "frame_buffers.h"
#include "slot_check.h"
#include "transfer.h"

using namespace vx40::core;

namespace {

// One leading byte, skipped without a check, then the 32-bit value.
constexpr uint32_t kAnswerSize = 5;

} // namespace

extern "C" VX40_API int VX40_CALL VX40_RawOutport(uint8_t CardNumber, uint8_t SlotNumber,
                                                  uint8_t Register, uint8_t Operation,
                                                  uint32_t Data)
{
    if (!check_identified_slot(CardNumber, SlotNumber))
        return 0;
    // A closed card keeps its module types but has no frames to build in.
    const CardInUse in_use(CardNumber);
    if (!in_use)
        return fail(ERR_TRANSFER);
    // The record goes to the start of the WriteFrame that frame mode fills too, so records queued
    // there do not survive a raw write.
    uint8_t *frame = card_buffers(CardNumber).WriteFrame;
    // Slot 3, register 1, operation 0 give the header 0x80 | 0x20 | 0x04 = 0xA4; data 0x12345678
    // then follows as 78 56 34 12.
    put_record(frame, immediate_header(SlotNumber, Register, Operation), Data);
    uint32_t sent = 0;
    if (!write_endpoint(CardNumber, VX40_PIPE_COMMANDS, frame, kRecordSize, sent))
        return fail(ERR_TRANSFER);
    empty_write_frame(CardNumber);
    return 1;
}

extern "C" VX40_API int VX40_CALL VX40_RawInport(uint8_t CardNumber, uint8_t SlotNumber,
                                                 uint32_t *Value)
{
    if (!Value)
        return fail(vx40::platform::kInvalidArgument);
    if (!check_identified_slot(CardNumber, SlotNumber))
        return 0;
    const CardInUse in_use(CardNumber);
    if (!in_use)
        return fail(ERR_TRANSFER);
    uint8_t *answer = card_buffers(CardNumber).ReadFrame;
    // Done before the read, so that even a failed one leaves no old frame answer for VX40_Inport
    // to find.
    forget_frame_answer(CardNumber);
    uint32_t received = 0;
    if (!read_endpoint(CardNumber, VX40_PIPE_ANSWERS, answer, kAnswerSize, received))
        return fail(ERR_TRANSFER);
    if (received != kAnswerSize)
        return fail(ERR_LENGTH);
    *Value = get_le32(answer + 1);
    // The value is already copied out; this also sets the expected count back to 0.
    empty_read_frame(CardNumber);
    return 1;
}
