#include "card_table.h"

#include "memory.h"

namespace vx40::core {

namespace {
CardRecord card_table[kMaxCards];
CardBuffers card_buffers_table[kMaxCards];
} // namespace

CardRecord &card_record(uint8_t card) { return card_table[card - 1]; }
CardBuffers &card_buffers(uint8_t card) { return card_buffers_table[card - 1]; }

bool any_card_open()
{
    for (const CardRecord &record : card_table)
        if (record.DeviceHandle != 0)
            return true;
    return false;
}

void release_card_buffers(uint8_t card)
{
    CardBuffers &buffers = card_buffers(card);
    for (uint8_t **block : {&buffers.IdentBuffer, &buffers.WriteFrame, &buffers.ReadFrame}) {
        platform::release_block(*block);
        *block = nullptr;
    }
    buffers.ReadFrameAnswerLength = 0;
}

} // namespace vx40::core
