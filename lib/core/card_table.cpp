/*
 * Holds the state of the cards and settles races between calls and a close. Each card has one
 * atomic word with an open bit, a counted bit and a number of calls, so opening, entering and
 * closing are ordered by that word alone. A close clears the open bit, then sleeps until the
 * counted calls have left; counting is switched for all cards together.
 */
#include "card_table.h"

#include <algorithm>
#include <thread>

#include "memory.h"

namespace vx40::core {

CardRecord card_table[kMaxCards];
CardBuffers card_buffers_table[kMaxCards];

namespace {

// The polling threads that count calls. The lock is held only to go from
// none to one and back; a plain flag, left alone by the exit handlers while
// a polling thread may still be ending.
std::atomic_flag counting_lock = ATOMIC_FLAG_INIT;
int counting_threads = 0;

class CountingLock {
public:
    CountingLock()
    {
        while (counting_lock.test_and_set(std::memory_order_acquire))
            std::this_thread::yield();
    }
    ~CountingLock() { counting_lock.clear(std::memory_order_release); }
    CountingLock(const CountingLock &) = delete;
    CountingLock &operator=(const CountingLock &) = delete;
};

} // namespace

bool any_card_open()
{
    for (uint8_t card = 1; card <= kMaxCards; ++card)
        if (card_is_open(card))
            return true;
    return false;
}

std::atomic<uint32_t> *CardInUse::enter_counted(std::atomic<uint32_t> &use)
{
    // Counts itself in before looking at the open bit: either the close sees this call and waits,
    // or the call sees the card closed and takes its count back.
    if (use.fetch_add(1, std::memory_order_acquire) & card_use::kOpen)
        return &use;
    leave_counted(use);
    return nullptr;
}

void CardInUse::leave_counted(std::atomic<uint32_t> &use)
{
    const uint32_t before = use.fetch_sub(1, std::memory_order_release);
    // A close waits for the last call to leave.
    if ((before & card_use::kCallMask) == 1 && !(before & card_use::kOpen))
        use.notify_all();
}

bool take_out_of_use(uint8_t card)
{
    std::atomic<uint32_t> &use = card_record(card).Use;
    if (!(use.fetch_and(~card_use::kOpen, std::memory_order_acq_rel) & card_use::kOpen))
        return false;
    // wait() returns once the word differs from the one given, which may be just one call of
    // several leaving, so the word is read again.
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
    const CountingLock lock;
    // Only the first thread in sets the bit and only the last one out clears it, so overlapping
    // polling threads do not end each other's counting.
    if (counting_threads++ == 0)
        for (CardRecord &record : card_table)
            record.Use.fetch_or(card_use::kCounted);
}

void end_counted_calls()
{
    const CountingLock lock;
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
    // Clears the open bit and the count but keeps kCounted: it belongs to all cards, and
    // begin_counted_calls() would not set it again while another polling thread runs.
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
