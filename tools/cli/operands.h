// The operands the verbs share.
#pragma once

#include <cstdint>
#include <string_view>

#include "arguments.h"

namespace vx40::tool {

// Throws UsageError unless the command has between `least` and `most` operands.
void expect_operands(const Command &command, std::size_t least, std::size_t most,
                     std::string_view what);

struct CardAndSlot {
    uint8_t card;
    uint8_t slot;
};
// Operands 0 and 1 as CARD and SLOT.
CardAndSlot card_and_slot(const Command &command);

} // namespace vx40::tool
