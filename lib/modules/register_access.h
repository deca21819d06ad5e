// One register of a module through immediate command records.
#pragma once

#include <cstdint>

#include "command_record.h"
#include "vx40.h"

namespace vx40::modules {

// The read request, then the card's answer; the codes of the two steps stand.
inline bool read_register(uint8_t card, uint8_t slot, uint8_t reg, uint32_t &value)
{
    return VX40_RawOutport(card, slot, reg, core::kReadRequest, 0) &&
           VX40_RawInport(card, slot, &value);
}

inline bool write_register(uint8_t card, uint8_t slot, uint8_t reg, uint32_t data)
{
    return VX40_RawOutport(card, slot, reg, core::kWrite, data);
}

} // namespace vx40::modules
