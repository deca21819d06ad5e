// The card's protocol done by hand, for the benchmarks' bare side: the same
// useful work as the library (build the command bytes, send them, read the
// answer, check its length, decode the values) without the library's table,
// checks and buffers. `Bulk` is a transfer on the same driver or bus that
// the library uses: uint32_t(uint32_t code, uint32_t pipe, uint8_t *bytes,
// uint32_t size, uint32_t &transferred), 0 on success.
#pragma once

#include <cstdint>
#include <vector>

#include "vx40_driver.h"

namespace vx40::bench {

inline uint8_t bare_header(uint8_t slot, uint8_t reg, uint8_t operation, bool immediate)
{
    return static_cast<uint8_t>((immediate ? 0x80 : 0) | ((slot - 1) & 7) << 4 | (reg & 3) << 2 |
                                (operation & 3));
}

inline void bare_put_le32(uint8_t *at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

inline uint32_t bare_get_le32(const uint8_t *at)
{
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// Immediate read of a digital module's inputs: request, 5-byte answer, the
// complement of the word.
template <typename Bulk> bool bare_digital_read(Bulk &bulk, uint8_t slot, uint16_t &inputs)
{
    uint8_t request[5];
    request[0] = bare_header(slot, 0, 1, true);
    bare_put_le32(request + 1, 0);
    uint8_t answer[5];
    uint32_t count = 0;
    if (bulk(VX40_IOCTL_BULK_WRITE, VX40_PIPE_COMMANDS, request, 5, count) != 0 ||
        bulk(VX40_IOCTL_BULK_READ, VX40_PIPE_ANSWERS, answer, 5, count) != 0 || count != 5)
        return false;
    inputs = static_cast<uint16_t>(~bare_get_le32(answer + 1));
    return true;
}

// The eight codes of an analog input module: the header alone, a 17-byte
// answer of channel-tagged pairs.
template <typename Bulk> bool bare_analog_read(Bulk &bulk, uint8_t slot, uint16_t *codes)
{
    uint8_t request[1] = {bare_header(slot, 0, 1, true)};
    uint8_t answer[17];
    uint32_t count = 0;
    if (bulk(VX40_IOCTL_BULK_WRITE, VX40_PIPE_COMMANDS, request, 1, count) != 0 || count != 1 ||
        bulk(VX40_IOCTL_BULK_READ, VX40_PIPE_ANSWERS, answer, 17, count) != 0 || count != 17)
        return false;
    for (int i = 0; i < 8; ++i) {
        const uint8_t high = answer[1 + 2 * i];
        if (high >> 4 != i)
            return false;
        codes[i] = static_cast<uint16_t>((high & 0x0F) << 8 | answer[2 + 2 * i]);
    }
    return true;
}

struct BareRecord {
    uint8_t slot, reg, operation;
    uint32_t data;
};

// The records of a frame as (slot, register, operation, data), taken from a
// frame's bytes once; the cycle builds the bytes from them every time.
inline std::vector<BareRecord> records_of_frame(const std::vector<uint8_t> &frame)
{
    std::vector<BareRecord> records;
    for (std::size_t at = 0; at + 5 <= frame.size(); at += 5)
        records.push_back({static_cast<uint8_t>((frame[at] >> 4 & 7) + 1),
                           static_cast<uint8_t>(frame[at] >> 2 & 3),
                           static_cast<uint8_t>(frame[at] & 3), bare_get_le32(&frame[at + 1])});
    return records;
}

// A frame cycle: the records and the terminator out, the answer back with
// its length checked against the read requests, then the answer of each
// requested slot, checked in the presence byte, into `answers` by slot.
template <typename Bulk>
bool bare_frame_cycle(Bulk &bulk, const std::vector<BareRecord> &records, uint32_t *answers)
{
    uint8_t frame[64];
    uint32_t length = 0;
    uint32_t requests = 0, requested_slots = 0;
    for (const BareRecord &record : records) {
        frame[length] = bare_header(record.slot, record.reg, record.operation, false);
        bare_put_le32(frame + length + 1, record.data);
        length += 5;
        if (record.operation == 1) {
            ++requests;
            requested_slots |= 1u << (record.slot - 1);
        }
    }
    frame[length++] = 0x03;
    uint8_t answer[64];
    uint32_t count = 0;
    if (bulk(VX40_IOCTL_BULK_WRITE, VX40_PIPE_COMMANDS, frame, length, count) != 0 ||
        bulk(VX40_IOCTL_BULK_READ, VX40_PIPE_ANSWERS, answer, sizeof answer, count) != 0 ||
        count != 1 + 4 * requests)
        return false;
    for (uint8_t slot = 1; slot <= 8; ++slot) {
        if (!(requested_slots >> (slot - 1) & 1))
            continue;
        if (!(answer[0] >> (slot - 1) & 1) || 1 + 4 * uint32_t{slot} > count)
            return false;
        answers[slot - 1] = bare_get_le32(answer + 1 + 4 * (slot - 1));
    }
    return true;
}

} // namespace vx40::bench
