#include "card_table.h"

#include <algorithm>
#include <mutex>
#include <type_traits>

#include "memory.h"

namespace vx40::core {

CardRecord card_table[kMaxCards];
CardBuffers card_buffers_table[kMaxCards];

namespace {
// Left alone by the exit handlers: a polling thread may still be ending.
static_assert(std::is_trivially_destructible_v<std::mutex>);
std::mutex counted_calls_mutex;
int counting_threads = 0;
} // namespace

bool any_card_open()
{
    for (uint8_t card = 1; card <= kMaxCards; ++card)
        if (card_is_open(card))
            return true;
    return false;
}

bool take_out_of_use(uint8_t card)
{
    std::atomic<uint32_t> &use = card_record(card).Use;
    if (!(use.fetch_and(~card_use::kOpen, std::memory_order_acq_rel) & card_use::kOpen))
        return false;
    for (uint32_t word = use.load(std::memory_order_acquire); word & card_use::kCallMask;
         word = use.load(std::memory_order_acquire))
        use.wait(word, std::memory_order_acquire);
    return true;
}

void put_in_use(uint8_t card)
{
    card_record(card).Use.fetch_or(card_use::kOpen, std::memory_order_release);
}

void begin_counted_calls()
{
    std::lock_guard lock(counted_calls_mutex);
    if (counting_threads++ == 0)
        for (CardRecord &record : card_table)
            record.Use.fetch_or(card_use::kCounted);
}

void end_counted_calls()
{
    std::lock_guard lock(counted_calls_mutex);
    if (--counting_threads == 0)
        for (CardRecord &record : card_table)
            record.Use.fetch_and(~card_use::kCounted);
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
    record.Use.fetch_and(card_use::kCounted);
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
