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

constexpr uint32_t kAnswerSize = 5;

} // namespace

namespace vx40::core {

bool send_immediate_record(uint8_t card, uint8_t slot, uint8_t reg, uint8_t operation,
                           uint32_t data)
{
    // A closed card keeps its module types but has no frames to build in.
    const CardInUse in_use(card);
    if (!in_use)
        return fail(ERR_TRANSFER);
    uint8_t *frame = card_buffers(card).WriteFrame;
    put_record(frame, immediate_header(slot, reg, operation), data);
    uint32_t sent = 0;
    if (!write_endpoint(card, VX40_PIPE_COMMANDS, frame, kRecordSize, sent))
        return fail(ERR_TRANSFER);
    empty_write_frame(card);
    return true;
}

bool take_immediate_answer(uint8_t card, uint32_t &value)
{
    const CardInUse in_use(card);
    if (!in_use)
        return fail(ERR_TRANSFER);
    uint8_t *answer = card_buffers(card).ReadFrame;
    forget_frame_answer(card);
    uint32_t received = 0;
    if (!read_endpoint(card, VX40_PIPE_ANSWERS, answer, kAnswerSize, received))
        return fail(ERR_TRANSFER);
    if (received != kAnswerSize)
        return fail(ERR_LENGTH);
    value = get_le32(answer + 1);
    empty_read_frame(card);
    return true;
}

} // namespace vx40::core

extern "C" VX40_API int VX40_CALL VX40_RawOutport(uint8_t CardNumber, uint8_t SlotNumber,
                                                  uint8_t Register, uint8_t Operation,
                                                  uint32_t Data)
{
    if (!check_identified_slot(CardNumber, SlotNumber))
        return 0;
    return send_immediate_record(CardNumber, SlotNumber, Register, Operation, Data);
}

extern "C" VX40_API int VX40_CALL VX40_RawInport(uint8_t CardNumber, uint8_t SlotNumber,
                                                 uint32_t *Value)
{
    if (!Value)
        return fail(vx40::platform::kInvalidArgument);
    if (!check_identified_slot(CardNumber, SlotNumber))
        return 0;
    uint32_t value = 0;
    if (!take_immediate_answer(CardNumber, value))
        return 0;
    *Value = value;
    return 1;
}
