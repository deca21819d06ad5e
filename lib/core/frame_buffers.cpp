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

// A card that is not open has no frames: nothing changes, the last error
// included (callers use no result of the resets).
int reset_export(uint8_t card, void (*empty)(uint8_t))
{
    if (!is_card_number(card))
        return fail(ERR_CARD_NOT_OPEN);
    const CardInUse in_use(card);
    if (!in_use)
        return 0;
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
