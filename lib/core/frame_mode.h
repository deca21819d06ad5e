// Frame mode: records collected in the card's WriteFrame and sent together,
// answers placed by slot in its ReadFrame.
//
// WriteFrame: n records of 5 bytes (immediate flag clear), then the
// terminator 0x03. ReadFrame: a presence byte (bit s - 1 for slot s), then
// the 32-bit answer of slot s at 1 + 4 (s - 1), least significant byte first.
#pragma once

#include <cstdint>

#include "command_record.h"

namespace vx40::core {

inline constexpr uint8_t kFrameTerminator = 0x03;
inline constexpr uint32_t kAnswerBytesPerRequest = 4;

// Each takes a card number in range. A closed card fails with
// ERR_CARD_NOT_OPEN and nothing is touched.

// Appends one record when at least `room` bytes of the WriteFrame are free,
// otherwise fails with ERR_FRAME_FULL and changes nothing.
bool append_record(uint8_t card, uint8_t header, uint32_t data, uint32_t room = kRecordSize);

// Counts the answer of a queued read request in ReadFrameExpected.
void expect_answer(uint8_t card);

// The slot's answer in the last frame answer received; ERR_NO_ANSWER when
// the presence byte does not mark the slot or its four bytes were not part
// of that answer.
bool take_answer(uint8_t card, uint8_t slot, uint32_t &value);

} // namespace vx40::core
