// The library's card table and the card buffers beside it: its only state.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "thread.h"
#include "vx40.h"

namespace vx40::core {

inline constexpr int kMaxCards = 4;
inline constexpr int kSlotCount = 8;
inline constexpr int kProbeCount = 32;

// The polling fields as a caller of the polling body lays them out; the body
// reads callback, card and period from the block it is given, and all else
// from the card's entry.
struct PollingFields {
    void *ThreadHandle;
    VX40_PollCallback PollCallback;
    uint8_t PollCard;
    uint32_t PeriodMs;
    uint32_t StopRequested;
    uint32_t TimerStarted;
};

// The polling fields of a card: what its polling thread is given, in the
// layout of PollingFields, then what the thread's waits need.
struct PollingBlock {
    std::atomic<platform::Thread *> ThreadHandle{nullptr}; // nullptr = none
    VX40_PollCallback PollCallback = nullptr;
    uint8_t PollCard = 0;
    uint32_t PeriodMs = 0;
    std::atomic<uint32_t> StopRequested{0}; // 1 asks the thread to end after its next call
    uint32_t TimerStarted = 0; // 1 once a polling thread has been started; never cleared
    // The timed waits of the card's polling thread; set only when the
    // library or the process goes away.
    platform::WaitEvent Wakeup;
};

#define VX40_SAME_PLACE(field) \
    static_assert(offsetof(PollingBlock, field) == offsetof(PollingFields, field))
VX40_SAME_PLACE(ThreadHandle);
VX40_SAME_PLACE(PollCallback);
VX40_SAME_PLACE(PollCard);
VX40_SAME_PLACE(PeriodMs);
VX40_SAME_PLACE(StopRequested);
VX40_SAME_PLACE(TimerStarted);
#undef VX40_SAME_PLACE

// Whether a card is open, and the calls that use its handle and blocks: a
// close takes the card out of use and waits for those calls to leave before
// it releases anything, so that a call racing with the close fails instead of
// reaching released memory or a closed handle. Calls are counted only while
// a polling thread runs (the only threads the library itself starts, whose
// callbacks may drive a card that another thread closes); otherwise the check
// is one load.
namespace card_use {
inline constexpr uint32_t kOpen = 1u << 31;    // the card is open
inline constexpr uint32_t kCounted = 1u << 30; // calls are counted
inline constexpr uint32_t kCallMask = kCounted - 1;
} // namespace card_use

struct CardRecord {
    uintptr_t DeviceHandle = 0; // 0 = no card; set while the card is out of use
    std::atomic<uint32_t> Use{0}; // card_use bits and the count of calls
    uint8_t ModuleCount = 0;
    // The card's eight ModuleSlots, element SlotNumber - 1 of each array.
    uint8_t ChannelCode[kSlotCount] = {};
    uint8_t RangeCode[kSlotCount] = {};
    uint32_t ModuleType[kSlotCount] = {}; // 0 = no module
    const char *ModelName[kSlotCount] = {};
    const char *Description[kSlotCount] = {};
    PollingBlock Polling;
};

// Three 64-byte blocks that exist exactly while the card is open, and the
// frame counters, which outlive them.
struct CardBuffers {
    uint8_t *IdentBuffer = nullptr;
    uint8_t *WriteFrame = nullptr;
    uint8_t *ReadFrame = nullptr;
    uint8_t WriteFrameLength = 0;
    uint8_t ReadFrameExpected = 0;
    // Bytes of the frame answer that the ReadFrame holds (0: none), so that a
    // slot whose answer lies beyond them is never read from stale bytes.
    uint8_t ReadFrameAnswerLength = 0;
};

constexpr bool is_card_number(uint8_t card) { return card >= 1 && card <= kMaxCards; }
constexpr bool is_slot_number(uint8_t slot) { return slot >= 1 && slot <= kSlotCount; }

// The two tables, entry k for CardNumber k + 1; reached through the two
// functions below.
extern CardRecord card_table[kMaxCards];
extern CardBuffers card_buffers_table[kMaxCards];

// Entries by CardNumber; the number must have passed is_card_number.
inline CardRecord &card_record(uint8_t card) { return card_table[card - 1]; }
inline CardBuffers &card_buffers(uint8_t card) { return card_buffers_table[card - 1]; }

inline bool card_is_open(uint8_t card)
{
    return card_record(card).Use.load(std::memory_order_acquire) & card_use::kOpen;
}
bool any_card_open();

// Held by a call for as long as it uses the card's handle or blocks; false
// when the card is not open (then nothing of it may be touched).
class CardInUse {
public:
    explicit CardInUse(uint8_t card)
    {
        std::atomic<uint32_t> &use = card_record(card).Use;
        const uint32_t word = use.load(std::memory_order_acquire);
        if ((word & (card_use::kOpen | card_use::kCounted)) == card_use::kOpen) [[likely]]
            open_ = true;
        else if (word & card_use::kCounted)
            open_ = (counted_ = enter_counted(use)) != nullptr;
    }
    ~CardInUse()
    {
        if (counted_) [[unlikely]]
            leave_counted(*counted_);
    }
    CardInUse(const CardInUse &) = delete;
    CardInUse &operator=(const CardInUse &) = delete;

    explicit operator bool() const { return open_; }

private:
    // The word, counted in, when the card is open; nullptr otherwise.
    static std::atomic<uint32_t> *enter_counted(std::atomic<uint32_t> &use);
    static void leave_counted(std::atomic<uint32_t> &use);

    std::atomic<uint32_t> *counted_ = nullptr; // the word this call is counted in
    bool open_ = false;
};

// Takes the card out of use: from now on every call finds it closed; returns
// once the calls that were using it have left. False when the card was not
// open (or another thread is closing it).
bool take_out_of_use(uint8_t card);
// Makes the card open; its handle and blocks must be in place.
void put_in_use(uint8_t card);

// While polling threads run, calls on every card are counted: each polling
// thread counts from its start (before it runs) until it is released, and
// each run of the polling body for its length. Pairs of calls.
void begin_counted_calls();
void end_counted_calls();

class CountedCalls {
public:
    CountedCalls() { begin_counted_calls(); }
    ~CountedCalls() { end_counted_calls(); }
    CountedCalls(const CountedCalls &) = delete;
    CountedCalls &operator=(const CountedCalls &) = delete;
};

// The recorded type code of a slot; both numbers must be in range.
inline uint32_t slot_module_type(uint8_t card, uint8_t slot)
{
    return card_record(card).ModuleType[slot - 1];
}

// Releases the card's blocks (its entry stays as it is otherwise).
void release_card_buffers(uint8_t card);

// Test hook: the entry and its frame counters as a freshly loaded library
// has them. The card must be closed and have no polling thread.
void forget_card(uint8_t card);

} // namespace vx40::core
