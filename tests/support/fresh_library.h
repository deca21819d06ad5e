// The library's card table outlives every test of a program: each test
// starts from the state of a freshly loaded library.
#pragma once

#include "card_table.h"
#include "polling.h"

namespace vx40::test {

inline void forget_cards()
{
    core::end_polling_threads();
    for (uint8_t card = 1; card <= core::kMaxCards; ++card)
        core::forget_card(card);
}

} // namespace vx40::test
