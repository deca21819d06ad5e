#include "frame_buffers.h"

#include <cstring>

#include "card_table.h"
#include "failure.h"
#include "memory.h"

namespace vx40::core {

void empty_write_frame(uint8_t card)
{
    CardBuffers &buffers = card_buffers(card);
    std::memset(buffers.WriteFrame, 0, platform::kBlockSize);
    buffers.WriteFrameLength = 0;
}

void empty_read_frame(uint8_t card)
{
    CardBuffers &buffers = card_buffers(card);
    std::memset(buffers.ReadFrame, 0, platform::kBlockSize);
    buffers.ReadFrameExpected = 0;
    forget_frame_answer(card);
}

void forget_frame_answer(uint8_t card) { card_buffers(card).ReadFrameAnswerLength = 0; }

} // namespace vx40::core

using namespace vx40::core;

namespace {

int reset_export(uint8_t card, void (*empty)(uint8_t))
{
    if (!is_card_number(card) || !card_is_open(card))
        return fail(ERR_CARD_NOT_OPEN);
    empty(card);
    return 1;
}

} // namespace

extern "C" VX40_API int VX40_CALL VX40_ResetWriteTrame(uint8_t CardNumber)
{
    return reset_export(CardNumber, empty_write_frame);
}

extern "C" VX40_API int VX40_CALL VX40_ResetReadTrame(uint8_t CardNumber)
{
    return reset_export(CardNumber, empty_read_frame);
}
