// The cards' polling threads: when the callback runs, with what, and how the
// threads end. Timing is asserted by order, counts and lower bounds; upper
// bounds are generous.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "card_table.h"
#include "last_error.h"
#include "polling.h"
#include "sim_fixture.h"
#include "thread.h"

namespace vx40::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr auto kPatience = std::chrono::seconds(30); // far beyond any period used here

struct Call {
    Clock::time_point at;
    std::array<uint8_t, 8> bytes;
};

// What the callbacks saw, per card (the callback gets nothing but the poll
// record, so the log has to be reachable from a plain function).
class CallLog {
public:
    void add(const VX40_PollRecord &record)
    {
        Call call{Clock::now(), {}};
        std::copy(std::begin(record.Bytes), std::end(record.Bytes), call.bytes.begin());
        std::function<void()> action;
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(call);
            action = during_call_;
        }
        changed_.notify_all();
        if (action)
            action();
    }

    bool wait_for_calls(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return calls_.size() >= count; });
    }

    std::vector<Call> calls() const
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    std::size_t count() const { return calls().size(); }

    // Runs on the polling thread after each call is logged.
    void on_call(std::function<void()> action)
    {
        std::lock_guard lock(mutex_);
        during_call_ = std::move(action);
    }

    void clear()
    {
        std::lock_guard lock(mutex_);
        calls_.clear();
        during_call_ = nullptr;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Call> calls_;
    std::function<void()> during_call_;
};

std::array<CallLog, 5> logs; // by CardNumber; entry 0 catches a wrong card number

void VX40_CALL log_call(VX40_PollRecord record)
{
    logs[record.Bytes[0] <= 4 ? record.Bytes[0] : 0].add(record);
}

std::atomic<int> unexpected_calls{0};
void VX40_CALL unexpected_call(VX40_PollRecord) { ++unexpected_calls; }

class PollingThread : public SimulatedRack {
protected:
    void SetUp() override
    {
        SimulatedRack::SetUp();
        for (CallLog &log : logs)
            log.clear();
        unexpected_calls = 0;
        open_rack("ML11-16-24;ML12-8-24");
    }

    void TearDown() override
    {
        core::end_polling_threads();
        EXPECT_EQ(logs[0].count(), 0u) << "a callback saw a wrong card number";
        SimulatedRack::TearDown();
    }

    static core::PollingBlock &polling(uint8_t card) { return core::card_record(card).Polling; }

    // Waits until the card's thread has made its stop check and waits for
    // the next period.
    static bool wait_until_waiting(uint8_t card)
    {
        const auto deadline = Clock::now() + kPatience;
        while (!polling(card).Wakeup.is_waited_on()) {
            if (Clock::now() > deadline)
                return false;
            std::this_thread::yield();
        }
        return true;
    }
};

TEST_F(PollingThread, FirstCallComesOnePeriodAfterTheStartThenOnePerPeriod)
{
    constexpr auto period = milliseconds(40);
    const auto start = Clock::now();
    ASSERT_EQ(VX40_Timer(1, log_call, 40), 1);
    ASSERT_TRUE(logs[1].wait_for_calls(3));
    ASSERT_EQ(VX40_Stop_Timer(1), 1);

    const auto calls = logs[1].calls();
    EXPECT_GE(calls[0].at - start, period);
    EXPECT_LT(calls[0].at - start, kPatience);
    for (std::size_t i = 1; i < calls.size(); ++i)
        EXPECT_GE(calls[i].at - calls[i - 1].at, period) << i;
    for (const Call &call : calls)
        EXPECT_EQ(call.bytes, (std::array<uint8_t, 8>{1, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(PollingThread, StopDuringAWaitLetsThatCycleCallOnceMore)
{
    ASSERT_EQ(VX40_Timer(1, log_call, 500), 1);
    ASSERT_TRUE(logs[1].wait_for_calls(1));
    ASSERT_TRUE(wait_until_waiting(1));
    const std::size_t before = logs[1].count();
    ASSERT_EQ(VX40_Stop_Timer(1), 1); // returns once the thread has ended
    EXPECT_EQ(logs[1].count(), before + 1);
    EXPECT_EQ(polling(1).ThreadHandle.load(), nullptr);
}

TEST_F(PollingThread, TwoCardsPollAtOnceEachWithItsOwnNumber)
{
    ASSERT_EQ(VX40_Timer(1, log_call, 15), 1);
    ASSERT_EQ(VX40_Timer(2, log_call, 25), 1);
    ASSERT_TRUE(logs[1].wait_for_calls(3));
    ASSERT_TRUE(logs[2].wait_for_calls(3));
    ASSERT_EQ(VX40_Stop_Timer(1), 1);
    ASSERT_EQ(VX40_Stop_Timer(2), 1);
    for (uint8_t card : {1, 2}) {
        for (const Call &call : logs[card].calls())
            EXPECT_EQ(call.bytes, (std::array<uint8_t, 8>{card, 1, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(polling(card).ThreadHandle.load(), nullptr);
    }
}

TEST_F(PollingThread, SecondTimerForTheCardLeavesTheRunningThreadAlone)
{
    ASSERT_EQ(VX40_Timer(1, log_call, 10), 1);
    EXPECT_EQ(VX40_Timer(1, unexpected_call, 10), 0);
    EXPECT_EQ(VX40_errors(), ERR_TIMER_RUNNING);
    const std::size_t seen = logs[1].count();
    ASSERT_TRUE(logs[1].wait_for_calls(seen + 2));
    ASSERT_EQ(VX40_Stop_Timer(1), 1);
    EXPECT_EQ(unexpected_calls, 0);
}

TEST_F(PollingThread, TimerNeedsAnOpenCardAndACallback)
{
    ASSERT_EQ(VX40_CloseDevice(2), 1);
    for (uint8_t card : {0, 2, 3, 5}) {
        EXPECT_EQ(VX40_Timer(card, unexpected_call, 10), 0);
        EXPECT_EQ(VX40_errors(), ERR_CARD_NOT_OPEN);
    }
    EXPECT_EQ(VX40_Timer(1, nullptr, 10), 0);
    EXPECT_EQ(VX40_errors(), platform::kInvalidArgument);
    for (uint8_t card = 1; card <= 4; ++card) {
        EXPECT_EQ(polling(card).ThreadHandle.load(), nullptr);
        EXPECT_EQ(polling(card).TimerStarted, 0u);
    }
}

TEST_F(PollingThread, PlatformWithoutAThreadFailsTheStart)
{
    platform::refuse_next_thread_start();
    EXPECT_EQ(VX40_Timer(1, unexpected_call, 10), 0);
    EXPECT_EQ(VX40_errors(), ERR_THREAD_CREATE);
    EXPECT_EQ(polling(1).ThreadHandle.load(), nullptr);
    EXPECT_EQ(polling(1).TimerStarted, 0u);
    ASSERT_EQ(VX40_Timer(1, log_call, 10), 1); // nothing stays in the way
    ASSERT_EQ(VX40_Stop_Timer(1), 1);
}

TEST_F(PollingThread, StopWithoutAThreadFailsButStandsAsARequest)
{
    EXPECT_EQ(VX40_Stop_Timer(1), 0);
    EXPECT_EQ(VX40_errors(), ERR_THREAD_STOP);
    EXPECT_EQ(polling(1).StopRequested.load(), 1u);
    EXPECT_EQ(VX40_Stop_Timer(3), 0); // a card that is not open
    EXPECT_EQ(VX40_errors(), ERR_THREAD_STOP);
    EXPECT_EQ(VX40_Stop_Timer(0), 0);
    EXPECT_EQ(VX40_errors(), ERR_CARD_NOT_OPEN);
}

TEST_F(PollingThread, StopFromTheCardsOwnCallbackDoesNotWaitForItself)
{
    std::atomic<int> result{-1};
    std::atomic<uint32_t> code{0};
    logs[1].on_call([&] {
        result = VX40_Stop_Timer(1);
        code = VX40_errors();
    });
    ASSERT_EQ(VX40_Timer(1, log_call, 10), 1);
    ASSERT_TRUE(logs[1].wait_for_calls(1));
    // The thread ends after this call; a stop from here releases it.
    ASSERT_EQ(VX40_Stop_Timer(1), 1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(code, ERR_THREAD_STOP);
    EXPECT_EQ(logs[1].count(), 1u);
    logs[1].on_call(nullptr);
    ASSERT_EQ(VX40_Timer(1, log_call, 10), 1);
    ASSERT_TRUE(logs[1].wait_for_calls(2));
    ASSERT_EQ(VX40_Stop_Timer(1), 1);
}

// Card 1's callback stops card 2's thread while card 2's stops card 1's: a
// stop from a polling thread does not wait, so neither waits for the other.
TEST_F(PollingThread, CallbacksStoppingEachOthersThreadDoNotWait)
{
    std::atomic<int> results[3] = {-1, -1, -1};
    std::atomic<uint32_t> codes[3] = {0, 0, 0};
    std::atomic<bool> in_callback[3] = {false, false, false};
    for (uint8_t card : {1, 2}) {
        logs[card].on_call([&, card] {
            const uint8_t other = card == 1 ? 2 : 1;
            if (results[card] == -1) {
                // Both callbacks run when the stops are asked for.
                in_callback[card] = true;
                const auto deadline = Clock::now() + kPatience;
                while (!in_callback[other] && Clock::now() < deadline)
                    std::this_thread::yield();
                results[card] = VX40_Stop_Timer(other);
                codes[card] = VX40_errors();
            }
        });
    }
    ASSERT_EQ(VX40_Timer(1, log_call, 5), 1);
    ASSERT_EQ(VX40_Timer(2, log_call, 5), 1);
    ASSERT_TRUE(logs[1].wait_for_calls(1));
    ASSERT_TRUE(logs[2].wait_for_calls(1));
    // Both threads end after their callbacks; stops from here release them.
    EXPECT_EQ(VX40_Stop_Timer(1), 1);
    EXPECT_EQ(VX40_Stop_Timer(2), 1);
    for (uint8_t card : {1, 2}) {
        EXPECT_EQ(results[card], 0) << int{card};
        EXPECT_EQ(codes[card], ERR_THREAD_STOP) << int{card};
        EXPECT_EQ(polling(card).ThreadHandle.load(), nullptr);
    }
}

// Two threads stopping the same card at once: one releases the thread, the
// other finds none.
TEST_F(PollingThread, TwoStopsAtOnceReleaseTheThreadOnce)
{
    for (int round = 0; round < 50; ++round) {
        ASSERT_EQ(VX40_Timer(1, log_call, 1), 1) << round;
        std::atomic<bool> go{false};
        int results[2] = {-1, -1};
        uint32_t codes[2] = {0, 0};
        std::thread stoppers[2];
        for (int i = 0; i < 2; ++i) {
            stoppers[i] = std::thread([&, i] {
                while (!go)
                    std::this_thread::yield();
                results[i] = VX40_Stop_Timer(1);
                codes[i] = VX40_errors();
            });
        }
        go = true;
        for (std::thread &stopper : stoppers)
            stopper.join();
        ASSERT_EQ(results[0] + results[1], 1) << round;
        EXPECT_EQ(codes[results[0] == 1 ? 1 : 0], ERR_THREAD_STOP) << round;
        EXPECT_EQ(polling(1).ThreadHandle.load(), nullptr);
    }
}

// The polling body given a block laid out as the polling fields alone: it
// calls back until the card's stop is asked for.
TEST_F(PollingThread, BodyRunsOnABlockOfThePollingFieldsAlone)
{
    core::PollingFields block{nullptr, log_call, 2, 5, 0, 0}; // nothing behind the fields
    polling(2).StopRequested = 0;
    std::atomic<uint32_t> exit_code{99};
    std::thread body([&] { exit_code = VX40_wait_interrupt(&block); });
    ASSERT_TRUE(logs[2].wait_for_calls(2));
    EXPECT_EQ(VX40_Stop_Timer(2), 0); // no thread of the library's, but the stop stands
    body.join();
    EXPECT_EQ(exit_code, 0u);
    for (const Call &call : logs[2].calls())
        EXPECT_EQ(call.bytes, (std::array<uint8_t, 8>{2, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(block.StopRequested, 0u); // the card's entry holds the stop
}

TEST_F(PollingThread, TimerStartedStaysSetAndIsReported)
{
    ASSERT_EQ(VX40_Timer(1, log_call, 10), 1);
    ASSERT_EQ(VX40_Stop_Timer(1), 1);
    EXPECT_EQ(polling(1).TimerStarted, 1u);
    ModuleInfo info;
    ASSERT_EQ(VX40_GetInfosModule(1, 0, &info), 1);
    EXPECT_EQ(info.TimerStarted, 1u);
    ASSERT_EQ(VX40_GetInfosModule(2, 0, &info), 1);
    EXPECT_EQ(info.TimerStarted, 0u);
}

TEST_F(PollingThread, ClosingTheCardDoesNotStopItsThread)
{
    ASSERT_EQ(VX40_Timer(1, log_call, 10), 1);
    ASSERT_EQ(VX40_CloseDevice(1), 1);
    const std::size_t seen = logs[1].count();
    ASSERT_TRUE(logs[1].wait_for_calls(seen + 2));
    ASSERT_EQ(VX40_Stop_Timer(1), 1);
}

TEST_F(PollingThread, CallbackMayDriveItsCard)
{
    simulator->hold_inputs(1, 1, 0x00FF);
    std::atomic<int> reads{0};
    std::atomic<uint16_t> last{0};
    logs[1].on_call([&] {
        uint16_t inputs = 0;
        if (VX40_ML11_16Entrees(1, 1, &inputs)) {
            last = inputs;
            ++reads;
        }
    });
    ASSERT_EQ(VX40_Timer(1, log_call, 10), 1);
    ASSERT_TRUE(logs[1].wait_for_calls(3));
    ASSERT_EQ(VX40_Stop_Timer(1), 1);
    EXPECT_EQ(reads.load(), static_cast<int>(logs[1].count()));
    EXPECT_EQ(last.load(), 0xFF00);
}

TEST_F(PollingThread, UnloadEndsAWaitingThreadAtOnceWithoutACall)
{
    ASSERT_EQ(VX40_Timer(1, log_call, 600000), 1);
    ASSERT_TRUE(wait_until_waiting(1));
    const auto start = Clock::now();
    core::end_polling_threads();
    EXPECT_LT(Clock::now() - start, kPatience);
    EXPECT_EQ(logs[1].count(), 0u);
    EXPECT_EQ(polling(1).ThreadHandle.load(), nullptr);
}

TEST_F(PollingThread, UnloadWaitsForARunningCallback)
{
    std::atomic<bool> release{false};
    std::atomic<bool> returned{false};
    logs[1].on_call([&] {
        while (!release)
            std::this_thread::yield();
        returned = true;
    });
    ASSERT_EQ(VX40_Timer(1, log_call, 20), 1);
    ASSERT_TRUE(logs[1].wait_for_calls(1));
    // Let the callback return only once the unload has asked the thread to end.
    std::thread releaser([&] {
        while (polling(1).StopRequested.load() == 0)
            std::this_thread::yield();
        release = true;
    });
    core::end_polling_threads();
    EXPECT_TRUE(returned);
    EXPECT_EQ(logs[1].count(), 1u);
    releaser.join();
}

TEST_F(PollingThread, BodyEndsAtOnceWhenTheStopStandsAlready)
{
    core::PollingBlock &block = polling(1);
    block.PollCallback = unexpected_call;
    block.PollCard = 1;
    block.PeriodMs = 0;
    block.StopRequested = 1;
    EXPECT_EQ(VX40_wait_interrupt(&block), 0u);
    EXPECT_EQ(VX40_wait_interrupt(nullptr), 0u);
    EXPECT_EQ(unexpected_calls, 0);
}

} // namespace
} // namespace vx40::test
