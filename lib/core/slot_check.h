// The checks that come before anything is sent or touched for a slot.
#pragma once

#include <cstdint>

#include "card_table.h"
#include "failure.h"

namespace vx40::core {

// Card and slot in range and the slot identified as holding a module. On
// failure the last error holds ERR_CARD_NOT_OPEN for a card number outside
// 1..4, ERR_MODULE_TYPE for a slot outside 1..8 or an empty one.
inline bool check_identified_slot(uint8_t card, uint8_t slot)
{
    if (!is_card_number(card))
        return fail(ERR_CARD_NOT_OPEN);
    if (!is_slot_number(slot) || slot_module_type(card, slot) == 0)
        return fail(ERR_MODULE_TYPE);
    return true;
}

} // namespace vx40::core
