// Little-endian fields of the card's wire formats.
#pragma once

#include <cstdint>

namespace vx40::core {

// 0x1234 is stored as 0x34, 0x12, whatever the host's own order.
inline void put_le16(uint8_t *at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

inline void put_le32(uint8_t *at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint16_t get_le16(const uint8_t *at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

inline uint32_t get_le32(const uint8_t *at)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would not
    // fit after << 24.
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 |
           uint32_t{at[3]} << 24;
}

} // namespace vx40::core
