// The command record: a header byte naming slot, register and operation,
// then a 32-bit data word, least significant byte first.
#pragma once

#include <cstdint>

#include "byte_order.h"

namespace vx40::core {

inline constexpr uint32_t kRecordSize = 5;
inline constexpr uint8_t kImmediateFlag = 0x80;

enum Operation : uint8_t { kWrite = 0, kReadRequest = 1 };

// Header of a frame record (immediate flag clear); the slot must be 1..8.
constexpr uint8_t record_header(uint8_t slot, uint8_t reg, uint8_t operation)
{
    return static_cast<uint8_t>(((slot - 1) & 7) << 4 | (reg & 3) << 2 | (operation & 3));
}

constexpr uint8_t immediate_header(uint8_t slot, uint8_t reg, uint8_t operation)
{
    return static_cast<uint8_t>(kImmediateFlag | record_header(slot, reg, operation));
}

// The bodies of VX40_RawOutport and VX40_RawInport, for callers that have
// checked card and slot already (the module operations, once per call).
bool send_immediate_record(uint8_t card, uint8_t slot, uint8_t reg, uint8_t operation,
                           uint32_t data);
bool take_immediate_answer(uint8_t card, uint32_t &value);

// Writes the 5-byte record at `at`.
inline void put_record(uint8_t *at, uint8_t header, uint32_t data)
{
    at[0] = header;
    put_le32(at + 1, data);
}

} // namespace vx40::core
