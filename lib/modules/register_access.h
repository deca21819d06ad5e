// One register of a module through immediate command records.
#pragma once

#include <cstdint>

#include "command_record.h"
#include "vx40.h"

namespace vx40::modules {

// For a slot whose module the caller has checked (check_model): the card and
// slot are not checked again.

// The read request, then the card's answer; the codes of the two steps stand.
inline bool read_register(uint8_t card, uint8_t slot, uint8_t reg, uint32_t &value)
{
    return core::send_immediate_record(card, slot, reg, core::kReadRequest, 0) &&
           core::take_immediate_answer(card, value);
}

inline bool write_register(uint8_t card, uint8_t slot, uint8_t reg, uint32_t data)
{
    return core::send_immediate_record(card, slot, reg, core::kWrite, data);
}

} // namespace vx40::modules
