#include "card_table.h"

#include <algorithm>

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

void forget_card(uint8_t card)
{
    CardRecord &record = card_record(card);
    record.DeviceHandle = 0;
    record.ModuleCount = 0;
    std::ranges::fill(record.ChannelCode, 0);
    std::ranges::fill(record.RangeCode, 0);
    std::ranges::fill(record.ModuleType, 0);
    std::ranges::fill(record.ModelName, nullptr);
    std::ranges::fill(record.Description, nullptr);
    PollingBlock &polling = record.Polling;
    polling.ThreadHandle = nullptr;
    polling.PollCallback = nullptr;
    polling.PollCard = 0;
    polling.PeriodMs = 0;
    polling.StopRequested = 0;
    polling.TimerStarted = 0;
    polling.Wakeup.reset();
    CardBuffers &buffers = card_buffers(card);
    buffers.WriteFrameLength = 0;
    buffers.ReadFrameExpected = 0;
    buffers.ReadFrameAnswerLength = 0;
}

} // namespace vx40::core
