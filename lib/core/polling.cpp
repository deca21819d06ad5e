// Polling threads: one per card, calling the application's function once per
// period until a stop is asked for.
#include "polling.h"

#include "card_table.h"
#include "failure.h"
#include "last_error.h"
#include "thread.h"

using namespace vx40::core;
namespace platform = vx40::platform;

namespace {

VX40_PollRecord poll_record(uint8_t card)
{
    VX40_PollRecord record{};
    record.Bytes[0] = card;
    record.Bytes[1] = 1;
    return record;
}

} // namespace

namespace vx40::core {

void end_polling_threads()
{
    for (uint8_t card = 1; card <= kMaxCards; ++card) {
        PollingBlock &polling = card_record(card).Polling;
        if (!polling.ThreadHandle.load())
            continue;
        polling.StopRequested = 1;
        polling.Wakeup.set();
        platform::Thread *thread = polling.ThreadHandle.exchange(nullptr);
        if (platform::is_calling_thread(thread) || !platform::join_thread(thread))
            platform::release_thread(thread);
    }
}

} // namespace vx40::core

extern "C" VX40_API uint32_t VX40_CALL VX40_wait_interrupt(void *PollingBlock)
{
    if (!PollingBlock)
        return 0;
    auto &block = *static_cast<vx40::core::PollingBlock *>(PollingBlock);
    const VX40_PollCallback callback = block.PollCallback;
    const uint8_t card = block.PollCard;
    const uint32_t period = block.PeriodMs;
    if (!callback || !is_card_number(card))
        return 0;
    const std::atomic<uint32_t> &stop = card_record(card).Polling.StopRequested;
    if (stop == 1)
        return 0;
    do {
        // Woken early only when the library goes away: no call then.
        if (block.Wakeup.wait_for(period))
            return 0;
        callback(poll_record(card));
    } while (stop == 0);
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
    if (polling.ThreadHandle.load() != nullptr)
        return fail(ERR_TIMER_RUNNING);
    polling.PollCallback = Callback;
    polling.PollCard = CardNumber;
    polling.PeriodMs = PeriodMs;
    polling.StopRequested = 0;
    polling.Wakeup.reset();
    platform::Thread *thread = platform::start_thread(VX40_wait_interrupt, &polling);
    if (!thread)
        return fail(ERR_THREAD_CREATE);
    polling.ThreadHandle = thread;
    polling.TimerStarted = 1;
    return 1;
}

extern "C" VX40_API int VX40_CALL VX40_Stop_Timer(uint8_t CardNumber)
{
    if (!is_card_number(CardNumber))
        return fail(ERR_CARD_NOT_OPEN);
    PollingBlock &polling = card_record(CardNumber).Polling;
    polling.StopRequested = 1;
    platform::Thread *thread = polling.ThreadHandle.load();
    if (!thread)
        return fail(ERR_THREAD_STOP);
    // From the card's own callback the thread cannot wait for itself: the
    // stop stands and the thread ends when the callback returns, but it is
    // released only by a later stop from another thread (or at unload).
    if (platform::is_calling_thread(thread) || !platform::join_thread(thread))
        return fail(ERR_THREAD_STOP);
    polling.ThreadHandle = nullptr;
    return 1;
}
