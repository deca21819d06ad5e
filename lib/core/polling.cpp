// Polling threads: one per card, calling the application's function once per
// period until a stop is asked for.
#include "polling.h"

#include <cstring>

#include "card_table.h"
#include "failure.h"
#include "last_error.h"
#include "thread.h"

using namespace vx40::core;
namespace platform = vx40::platform;

namespace {

// Whether the calling thread runs a polling body. A stop asked for from
// there never waits: two callbacks stopping each other's thread would wait
// for each other.
thread_local bool on_polling_thread = false;

// ThreadHandle while one call starts or stops the card's thread: the other
// calls then find the thread busy.
char busy_marker;
platform::Thread *const kBusy = reinterpret_cast<platform::Thread *>(&busy_marker);

VX40_PollRecord poll_record(uint8_t card)
{
    VX40_PollRecord record{};
    record.Bytes[0] = card;
    record.Bytes[1] = 1;
    return record;
}

// Takes the card's thread out of its entry, which then reads busy; nullptr
// when there is none or another call has it.
platform::Thread *claim_thread(PollingBlock &polling)
{
    platform::Thread *thread = polling.ThreadHandle.load();
    while (thread && thread != kBusy)
        if (polling.ThreadHandle.compare_exchange_weak(thread, kBusy))
            return thread;
    return nullptr;
}

// The thread has gone (or runs on to its end, released): its entry is free.
void forget_thread(PollingBlock &polling)
{
    polling.ThreadHandle = nullptr;
    end_counted_calls();
}

template <typename Field>
Field read_field(const void *block, std::size_t offset)
{
    Field value;
    std::memcpy(&value, static_cast<const char *>(block) + offset, sizeof value);
    return value;
}

} // namespace

namespace vx40::core {

void end_polling_threads()
{
    // No thread calls back any more, then each is waited for in turn. Cards
    // without a thread are left alone: at process exit their wait states may
    // be gone already.
    for (CardRecord &record : card_table) {
        if (!record.Polling.ThreadHandle.load())
            continue;
        record.Polling.StopRequested = 1;
        record.Polling.Wakeup.set();
    }
    for (CardRecord &record : card_table) {
        PollingBlock &polling = record.Polling;
        platform::Thread *thread = claim_thread(polling);
        if (!thread)
            continue;
        if (platform::is_calling_thread(thread) || !platform::join_thread(thread))
            platform::release_thread(thread);
        forget_thread(polling);
    }
}

} // namespace vx40::core

extern "C" VX40_API uint32_t VX40_CALL VX40_wait_interrupt(void *PollingBlock)
{
    if (!PollingBlock)
        return 0;
    const auto callback =
        read_field<VX40_PollCallback>(PollingBlock, offsetof(PollingFields, PollCallback));
    const auto card = read_field<uint8_t>(PollingBlock, offsetof(PollingFields, PollCard));
    const auto period = read_field<uint32_t>(PollingBlock, offsetof(PollingFields, PeriodMs));
    if (!callback || !is_card_number(card))
        return 0;
    vx40::core::PollingBlock &entry = card_record(card).Polling;
    const CountedCalls counted;
    const bool was_polling_thread = on_polling_thread;
    on_polling_thread = true;
    if (entry.StopRequested == 0) {
        // Woken early only when the library or the process goes away: no
        // call then.
        while (!entry.Wakeup.wait_for(period)) {
            callback(poll_record(card));
            if (entry.StopRequested != 0)
                break;
        }
    }
    on_polling_thread = was_polling_thread;
    return 0;
}

extern "C" VX40_API int VX40_CALL VX40_Timer(uint8_t CardNumber, VX40_PollCallback Callback,
                                             uint32_t PeriodMs)
{
    if (!Callback)
        return fail(platform::kInvalidArgument);
    if (!is_card_number(CardNumber) || !card_is_open(CardNumber))
        return fail(ERR_CARD_NOT_OPEN);
    PollingBlock &polling = card_record(CardNumber).Polling;
    platform::Thread *none = nullptr;
    if (!polling.ThreadHandle.compare_exchange_strong(none, kBusy))
        return fail(ERR_TIMER_RUNNING);
    watch_process_exit();
    polling.PollCallback = Callback;
    polling.PollCard = CardNumber;
    polling.PeriodMs = PeriodMs;
    polling.StopRequested = 0;
    polling.Wakeup.reset();
    // Set before the thread starts, so that its callback already sees it
    // (an identification from the callback reports it).
    const uint32_t was_started = polling.TimerStarted;
    polling.TimerStarted = 1;
    // Calls are counted from before the thread's first call on.
    begin_counted_calls();
    platform::Thread *thread = platform::start_thread(VX40_wait_interrupt, &polling);
    if (!thread) {
        polling.TimerStarted = was_started;
        forget_thread(polling);
        return fail(ERR_THREAD_CREATE);
    }
    polling.ThreadHandle = thread;
    return 1;
}

extern "C" VX40_API int VX40_CALL VX40_Stop_Timer(uint8_t CardNumber)
{
    if (!is_card_number(CardNumber))
        return fail(ERR_CARD_NOT_OPEN);
    PollingBlock &polling = card_record(CardNumber).Polling;
    polling.StopRequested = 1;
    // From a polling thread (the card's own or another card's) the stop
    // stands without waiting: the thread ends when its callback returns, and
    // a later stop from another thread (or the unload) releases it.
    if (on_polling_thread)
        return fail(ERR_THREAD_STOP);
    // Taken out of the entry at once, so that a second stop at the same time
    // finds no thread.
    platform::Thread *thread = claim_thread(polling);
    if (!thread)
        return fail(ERR_THREAD_STOP);
    if (!platform::join_thread(thread)) {
        polling.ThreadHandle = thread;
        return fail(ERR_THREAD_STOP);
    }
    forget_thread(polling);
    return 1;
}
