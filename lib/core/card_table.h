// The library's card table and the card buffers beside it: its only state.
#pragma once

#include <atomic>
#include <cstdint>

#include "thread.h"
#include "vx40.h"

namespace vx40::core {

inline constexpr int kMaxCards = 4;
inline constexpr int kSlotCount = 8;
inline constexpr int kProbeCount = 32;

// The polling fields of a card: what its polling thread is given.
struct PollingBlock {
    std::atomic<platform::Thread *> ThreadHandle{nullptr}; // nullptr = none
    VX40_PollCallback PollCallback = nullptr;
    uint8_t PollCard = 0;
    uint32_t PeriodMs = 0;
    std::atomic<uint32_t> StopRequested{0}; // 1 asks the thread to end after its next call
    uint32_t TimerStarted = 0; // 1 once a polling thread has been started; never cleared
    // The thread's timed waits; set only when the library goes away.
    platform::WaitEvent Wakeup;
};

struct CardRecord {
    uintptr_t DeviceHandle = 0; // 0 = no card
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

// Entries by CardNumber; the number must have passed is_card_number.
CardRecord &card_record(uint8_t card);
CardBuffers &card_buffers(uint8_t card);

inline bool card_is_open(uint8_t card) { return card_record(card).DeviceHandle != 0; }
bool any_card_open();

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
