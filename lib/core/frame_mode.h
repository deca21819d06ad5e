// Frame mode: records collected in the card's WriteFrame and sent together,
// answers placed by slot in its ReadFrame.
//
// WriteFrame: n records of 5 bytes (immediate flag clear), then the
// terminator 0x03. ReadFrame: a presence byte (bit s - 1 for slot s), then
// the 32-bit answer of slot s at 1 + 4 (s - 1), least significant byte first.
#pragma once

#include <cstdint>

#include "byte_order.h"
#include "card_table.h"
#include "command_record.h"
#include "failure.h"
#include "memory.h"

namespace vx40::core {

inline constexpr uint8_t kFrameTerminator = 0x03;
inline constexpr uint32_t kAnswerBytesPerRequest = 4;
inline constexpr uint32_t kFrameSize = platform::kBlockSize;

// Each takes a card number in range. A closed card fails with
// ERR_CARD_NOT_OPEN and nothing is touched.


// Appends one record when at least `room` bytes of the WriteFrame are free,
// otherwise fails with ERR_FRAME_FULL and changes nothing.
inline bool append_record(uint8_t card, uint8_t header, uint32_t data,
                          uint32_t room = kRecordSize)
{
    const CardInUse in_use(card);
    if (!in_use)
        return fail(ERR_CARD_NOT_OPEN);
    CardBuffers &buffers = card_buffers(card);
    if (buffers.WriteFrameLength + room > kFrameSize)
        return fail(ERR_FRAME_FULL);
    put_record(buffers.WriteFrame + buffers.WriteFrameLength, header, data);
    buffers.WriteFrameLength = static_cast<uint8_t>(buffers.WriteFrameLength + kRecordSize);
    return true;
}

// Counts the answer of a queued read request in ReadFrameExpected.
inline void expect_answer(uint8_t card)
{
    CardBuffers &buffers = card_buffers(card);
    buffers.ReadFrameExpected =
        static_cast<uint8_t>(buffers.ReadFrameExpected + kAnswerBytesPerRequest);
}

// The slot's answer in the last frame answer received; ERR_NO_ANSWER when
// the presence byte does not mark the slot or its four bytes were not part
// of that answer.
inline bool take_answer(uint8_t card, uint8_t slot, uint32_t &value)
{
    const CardInUse in_use(card);
    if (!in_use)
        return fail(ERR_CARD_NOT_OPEN);
    const CardBuffers &buffers = card_buffers(card);
    const uint32_t offset = 1 + kAnswerBytesPerRequest * (slot - 1u);
    const bool present = buffers.ReadFrame[0] & (1u << (slot - 1));
    if (!present || offset + kAnswerBytesPerRequest > buffers.ReadFrameAnswerLength)
        return fail(ERR_NO_ANSWER);
    value = get_le32(buffers.ReadFrame + offset);
    return true;
}

} // namespace vx40::core
